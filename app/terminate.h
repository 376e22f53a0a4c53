// A terminate request (SIGTERM, as the session sends at log-out) closes the main form, which ends
// the application in the ordinary way, with exit code 0.
#pragma once

namespace quillon {

class TApplication;

void closeOnTerminateRequest(TApplication& application);

}  // namespace quillon
