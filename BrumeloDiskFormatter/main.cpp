#include "DiskFormatterService.h"

#include <QCoreApplication>
#include <QDBusConnection>

int main(int argc, char **argv)
{
    constexpr char helperMachServiceName[] = "app.vorlix.brumelo.diskformatter";

    const QCoreApplication application(argc, argv);
    brumelo::formatter::DiskFormatterService service;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.registerObject("/app/vorlix/brumelo/diskformatter", &service, QDBusConnection::ExportAllSlots)
        || !bus.registerService(helperMachServiceName))
        return EXIT_FAILURE;
    return QCoreApplication::exec();
}
