#include "app/window/ContentView.h"
#include "platform/BuildSettings.h"
#include "platform/host/Locations.h"
#include "widgets/dialogs/Prompts.h"
#include "widgets/look/Theme.h"

#include <QApplication>
#include <QLockFile>

using namespace brumelo;

namespace {

int refuseSecondInstance()
{
    alert(nullptr, "Brumelo Manager läuft bereits", "Wechsle zu dem Fenster, das schon geöffnet ist.")
        .detach();
    QApplication::exec();
    return 1;
}

int runMainWindow()
{
    LibraryModel library;
    CardModel cards;
    AppModel model(library, cards);
    setUnhandledErrorHandler([&model](const QString &message) { model.reportError(message); });
    const auto forgetModel = qScopeGuard([] { setUnhandledErrorHandler({}); });

    ContentView window(model);
    window.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    const QApplication application(argc, argv);
    QApplication::setApplicationName("Brumelo Manager");
    QApplication::setApplicationVersion(buildSettings::version);
    QApplication::setDesktopFileName("app.vorlix.brumelo");
    QApplication::setWindowIcon(QIcon(":/app.vorlix.brumelo.svg"));
    setResourcesFolder(resourcesBesideExecutable());
    applyLook(desktopAppearance());

    // Two instances would each write the profile index from their own list.
    QLockFile instance(toText(instanceLockFile()));
    instance.setStaleLockTime(0);
    if (!instance.tryLock() && instance.error() == QLockFile::LockFailedError)
        return refuseSecondInstance();

    const int status = runMainWindow();
    waitForBackgroundWork();
    return status;
}
