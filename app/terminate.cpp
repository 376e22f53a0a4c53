/*
 * Turns SIGTERM into event-loop work: the handler writes a byte to a socket pair, and a notifier
 * on the other end closes the main form from the loop.
 */
#include "app/terminate.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>
#include <cstdio>

#include "forms/application.h"

namespace quillon {
namespace {

// The signal handler may only write to a descriptor; the event loop reads the other end.
int requestPipe[2] = {-1, -1};

void onTerminateSignal(int /*signal*/) {
  const char request = 1;
  // When the socket is full this fails instead of blocking; the bytes already waiting still wake
  // the loop.
  [[maybe_unused]] const ssize_t written = ::write(requestPipe[1], &request, 1);
}

}  // namespace

void closeOnTerminateRequest(TApplication& application) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, requestPipe) != 0) {
    std::perror("quillon: socketpair");
    return;
  }
  auto* notifier = new QSocketNotifier(requestPipe[0], QSocketNotifier::Read, &application);
  QObject::connect(notifier, &QSocketNotifier::activated, &application, [&application] {
    char request = 0;
    // Empties the socket, so several signals lead to one close.
    while (::read(requestPipe[0], &request, 1) > 0) {
    }
    if (TForm* main = application.mainForm(); main != nullptr) {
      main->close();
    } else {
      application.terminate();
    }
  });
  // Installed last, once the handler has a descriptor to write to.
  struct sigaction action = {};
  action.sa_handler = &onTerminateSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace quillon
