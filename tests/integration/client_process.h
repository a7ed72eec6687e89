#pragma once
// The real client binary run headless by an integration test.
#include <string>
#include <utility>
#include <vector>

namespace tv::itest {

// Runs `args` (args[0] is the binary) with the dummy video and audio drivers
// and its standard error in `stderrPath`; `env` adds variables. Returns the
// exit status, or -1 when it had to be stopped after `timeoutSeconds`.
int RunClient(const std::vector<std::string>& args, double timeoutSeconds, const std::string& stderrPath,
              const std::vector<std::pair<std::string, std::string>>& env = {});

std::string ReadAll(const std::string& path);

}  // namespace tv::itest
