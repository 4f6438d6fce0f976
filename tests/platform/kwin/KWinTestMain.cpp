// KWin reads the script Nixer writes from a file only Nixer's user may read, so KWin, its
// clients and the adapter under test all run as one user, as on a desktop: as root, the tests
// run as nobody.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>

namespace {

bool BecomeNobody() {
    if (geteuid() != 0) return true;
    // XWayland's socket folder must be root's, as an X server made it.
    if (mkdir("/tmp/.X11-unix", 01777) == 0) chmod("/tmp/.X11-unix", 01777);
    const passwd* nobody = getpwnam("nobody");
    const group* nogroup = getgrnam("nogroup");
    if (!nobody) return false;
    const gid_t gid = nogroup ? nogroup->gr_gid : nobody->pw_gid;
    return setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(nobody->pw_uid) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!BecomeNobody()) {
        std::fprintf(stderr, "cannot switch to the user nobody\n");
        return 1;
    }
    // QtDBus needs an application object; no event loop runs on this thread.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
