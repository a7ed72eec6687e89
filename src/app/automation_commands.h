#pragma once
// Automation commands that need session knowledge, for QA scripts and the
// integration tests:
//
//   type-otp NODE [wrong]
//       types the one-time code of the phone sign-in in progress into NODE,
//       as the identity emulator lists it for the verification id the
//       client holds; "wrong" types a code that is certainly not it. Works
//       only against the emulator (the real service lists no codes).
namespace tv {
class Automation;
}

namespace session {
void AddAutomationCommands(tv::Automation& automation);
}
