/*
 * Sets up the app model, library and parent window that import sheets need, and lets a test put a
 * script in front of ffmpeg. A test can stop such a script at `gate()`, see it arrive with
 * `waitAtGate`, change something meanwhile and let it go on with `openGate`.
 */
#pragma once

#include "appmodel/AppModel.h"
#include "platform/files/Files.h"
#include "platform/host/Locations.h"
#include "support/library/TestLibrary.h"
#include "support/widgets/Driving.h"

#include <QAbstractItemView>

namespace brumelo::test {

struct ImportTest : testing::Test
{
    LibraryModel library;
    CardModel cards;
    AppModel app{library, cards};
    QWidget window;

    void TearDown() override
    {
        // Pending work may still hold temporary files, so it has to end before the folder is
        // checked.
        waitUntilIdle(library);
        settle();
        EXPECT_EQ(treeOf(temporaryFolder()), QStringList()) << "Temporary files were left behind.";
    }

    template <typename SheetType>
    SheetType *present(auto... arguments)
    {
        auto *sheet = new SheetType(app, arguments..., &window);
        sheet->present();
        return sheet;
    }

    Path folder() const { return *library.rootURL() / "01"; }
    Path archive() { return library.writableArchiveURL(); }

    /// Each row as "title: verdict".
    static QStringList rowsOf(const QWidget *sheet)
    {
        QStringList rows;
        const QAbstractItemModel *model = find<QAbstractItemView>(sheet, "files")->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            rows << index.data().toString() + ": " + index.data(Qt::AccessibleDescriptionRole).toString();
        }
        return rows;
    }

    /// Runs `script` in place of each conversion; $real is ffmpeg, and $output its last argument.
    static void scriptConversions(const QByteArray &script)
    {
        // Calls without libmp3lame, such as the checks, go straight to the real ffmpeg. The empty
        // loop leaves `output` set to the last argument.
        scriptTool(
            "ffmpeg",
            "real='" + QByteArray((resourcesBesideExecutable() / "ffmpeg").c_str()) + "'\n"
                + R"(case "$*" in *libmp3lame*) ;; *) exec "$real" "$@";; esac; for output; do :; done; )"
                + script);
    }

    /// Shell code that says it has arrived and waits for `openGate`.
    static QByteArray gate()
    {
        const QByteArray place = scratch().c_str();
        // Losing the scratch folder also ends the wait, so a stopped script does not outlive its
        // test. The `open` file stays, so later calls pass at once.
        return "touch " + place + "/arrived; while [ -d " + place + " -a ! -e " + place
               + "/open ]; do sleep 0.02; done; ";
    }
    static bool waitAtGate()
    {
        return waitUntil([] { return itemExists(scratch("arrived")); });
    }
    static void openGate() { makeFile(scratch("open")); }
};

} // namespace brumelo::test
