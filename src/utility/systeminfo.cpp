/*
 * Finds the effective user's name in the user database, with the environment variable USER as
 * fallback, and the host name through Qt.
 */
#include "utility/systeminfo.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

QString GetWindowsBenutzer()
{
    // getpwuid_r: the plain getpwuid shares one buffer between threads.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384u);
    passwd entry{};
    passwd* result = nullptr;
    // A missing entry also returns 0 but leaves result null, hence both checks.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_name)
        return QString::fromLocal8Bit(result->pw_name);
    if (const char* user = std::getenv("USER"))
        return QString::fromLocal8Bit(user);
    return QString();
}

QString GetComputername()
{
    return QSysInfo::machineHostName();
}
