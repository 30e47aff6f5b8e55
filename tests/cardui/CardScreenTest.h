#pragma once

#include "appmodel/AppModel.h"
#include "support/cards/SimulatedBox.h"
#include "support/cards/SimulatedCard.h"
#include "support/cards/SimulatedRC522.h"
#include "support/widgets/Driving.h"

#include <QPushButton>

namespace brumelo::test {

/// The application's models with all three devices plugged in, none of them connected.
class CardScreenTest : public testing::Test
{
protected:
    CardScreenTest() { cards.rc522Reader().setSelectedPort(rc522.port()); }

    testing::AssertionResult waitForStatus(const QString &status)
    {
        if (waitUntil([&] { return app.status() == status || app.showError(); }) && !app.showError())
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << app.errorMessage().value_or(app.status()).toStdString();
    }

    /// Waits for the window's alert and dismisses it.
    QString takeError()
    {
        EXPECT_TRUE(waitUntil([&] { return app.showError(); }));
        app.dismissError();
        return app.errorMessage().value_or(QString());
    }

    void connectRC522(const QWidget *screen)
    {
        click(screen, "ESP32 / RC522");
        click(screen, "Verbinden");
        ASSERT_TRUE(waitUntil([&] { return cards.rc522Reader().protocolVersion().has_value(); }));
        // The handshake notices at its next look, whose timer is due before this one.
        await(delay(std::chrono::milliseconds(100)));
    }

    static bool isEnabled(const QWidget *screen, const QString &title)
    {
        const QAbstractButton *found = findButton(screen, title);
        EXPECT_TRUE(found) << title.toStdString();
        return found && found->isEnabled();
    }

    static void choose(const QWidget *screen, const QString &picker, const QString &title)
    {
        pick(find<QComboBox>(screen, picker), title);
    }

    static void chooseMode(const QWidget *screen, const QString &name) { trigger(find<QMenu>(screen), name); }

    SimulatedBox box;
    SimulatedRC522 rc522;
    const std::shared_ptr<SimulatedSmartCards> smartCards = std::make_shared<SimulatedSmartCards>();
    LibraryModel library;
    CardModel cards{smartCards, deviceFolder()};
    AppModel app{library, cards};
    ScriptedFileChooser fileChooser;
};

/// A card block from its folder, code and two values.
inline QByteArray blockOf(const char *digits)
{
    return QByteArray::fromHex(QByteArray("1337B347 02") + digits).leftJustified(16, '\0');
}

} // namespace brumelo::test
