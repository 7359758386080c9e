/*
 * Checks, on Linux only, the platform helpers against the kernel. Keep-alive timings set by
 * SetKeepAliveTimings are read back with getsockopt. The call is refused for a bad descriptor and
 * for a Unix socket. Memory and CPU figures are non-negative for the test's own process and
 * negative for a process id that cannot exist.
 */
#include "data/platform.h"
#include <QCoreApplication>
#include <QtGlobal>
#include <gtest/gtest.h>
#if defined(Q_OS_LINUX)
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

using namespace halvora;

#if defined(Q_OS_LINUX)
TEST(Platform, KeepAliveTimingsReachTheSocket) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(platform::SetKeepAliveTimings(fd, 61, 11, 4));
    struct Case {
        int option;
        int expected;
    } cases[] = {{TCP_KEEPIDLE, 61}, {TCP_KEEPINTVL, 11}, {TCP_KEEPCNT, 4}};
    for (const auto& c : cases) {
        int value = 0;
        socklen_t size = sizeof value;
        ASSERT_EQ(::getsockopt(fd, IPPROTO_TCP, c.option, &value, &size), 0);
        // The option code is streamed so that a failure shows which of the three settings
        // differed.
        EXPECT_EQ(value, c.expected) << c.option;
    }
    ::close(fd);
}

TEST(Platform, KeepAliveTimingsRefuseWhatIsNoTcpSocket) {
    EXPECT_FALSE(platform::SetKeepAliveTimings(-1, 60, 10, 3));
    int pair[2];
    // A connected Unix stream pair is a real stream socket that is not TCP, so the call must fail
    // on it.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_FALSE(platform::SetKeepAliveTimings(pair[0], 60, 10, 3));
    ::close(pair[0]);
    ::close(pair[1]);
}

TEST(Platform, ProcessFiguresOfALiveProcessAndOfNone) {
    const qint64 self = QCoreApplication::applicationPid();
    EXPECT_GT(platform::ProcessPeakMemoryMiB(self), 0.0);
    EXPECT_GE(platform::ProcessCpuSeconds(self), 0.0);
    // Beyond the kernel's largest process id: no such process.
    const qint64 none = qint64{1} << 23;
    EXPECT_LT(platform::ProcessPeakMemoryMiB(none), 0.0);
    EXPECT_LT(platform::ProcessCpuSeconds(none), 0.0);
}
#endif
