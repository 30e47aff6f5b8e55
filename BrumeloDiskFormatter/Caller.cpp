#include "Caller.h"

#include <QFile>
#include <QProcess>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brumelo::formatter {

namespace {

/// The member list of the caller's control group; empty when the process is not the caller's any more.
QString controlGroupMembers(const Caller &caller)
{
    QFile groups(QString("/proc/%1/cgroup").arg(caller.process));
    struct stat status;
    if (!groups.open(QIODevice::ReadOnly) || ::fstat(groups.handle(), &status) != 0
        || status.st_uid != caller.user)
        return {};
    for (const QByteArray &line : groups.readAll().split('\n')) {
        if (line.startsWith("0::/"))
            return "/sys/fs/cgroup" + QString::fromUtf8(line.mid(3)) + "/cgroup.procs";
    }
    return {};
}

} // namespace

bool runAs(const Caller &caller, const QString &program, const QStringList &arguments)
{
    const passwd *account = ::getpwuid(caller.user);
    if (!account)
        return false;

    // polkit tells by the control group whether a process belongs to the user at the screen. In this
    // service's group the program would be a stranger, whom nobody can ask for a password.
    QFile members(controlGroupMembers(caller));
    if (members.exists())
        members.open(QIODevice::WriteOnly | QIODevice::ExistingOnly);

    QProcess child;
    child.setChildProcessModifier([members = members.handle(), user = caller.user, group = account->pw_gid] {
        if (members >= 0)
            std::ignore = ::write(members, "0", 1);
        if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
            ::_exit(EXIT_FAILURE);
    });
    child.start(program, arguments);
    return child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

} // namespace brumelo::formatter
