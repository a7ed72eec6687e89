#pragma once
// The mail and notice screens, as the app registers them.
#include "session/modules.h"

namespace lobby {
modules::Screen MailModule();    // Mail, and the mail pop-up
modules::Screen NoticeModule();  // Notice
}  // namespace lobby
