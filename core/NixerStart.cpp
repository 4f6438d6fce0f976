/*
 * Takes a start from its arguments to an exit status, by one of three paths through the host.
 */
#include "NixerStart.h"

namespace nixer {

int StartNixer(const std::vector<std::string>& arguments, CommandLineStyle style,
               std::span<const ToolkitOption> toolkitOptions, StartHost& host) {
    const StartAnswer answer = AnswerCommandLine(arguments, style, toolkitOptions);
    if (answer.request == StartRequest::Console) return host.runConsole(answer.console);
    if (answer.request != StartRequest::Run) return host.giveAnswer(answer);
    // The run keeps references to what openDesktop returns, so the host must outlive it.
    NixerRun run(host.openDesktop());
    return run.finish(host.showWindows(run));
}

}  // namespace nixer
