/*
 * Dispatches a command line through one table of commands, which also feeds the help text and the
 * lists in error messages. RunCommandLine answers a lone help or version word itself, otherwise
 * finds the command, parses the remaining words against that command's options and hands the
 * result to its run function. Usage errors travel as TUsageError to a single handler that prints
 * them and picks the exit status.
 */
#include "cli/runner.h"

#include <algorithm>
#include <ostream>

#include "cli/battery_command.h"
#include "cli/exit_status.h"
#include "cli/lab_commands.h"
#include "cli/procedure_commands.h"
#include "platform/error_text.h"
#include "platform/nearest_names.h"

namespace {

// Every option name of every command, so that one of another command is named as such.
std::vector<std::string> AllOptionNames() {
  // An option taken by several commands appears once for each of them.
  std::vector<std::string> names;
  for (const TRunnerCommand& command : RunnerCommands())
    for (const TOptionSpec& option : command.options()) names.push_back(option.name);
  return names;
}

std::string CommandList() {
  std::string list;
  for (const TRunnerCommand& command : RunnerCommands())
    list += (list.empty() ? "" : ", ") + std::string(command.name);
  return list;
}

}  // namespace

const std::vector<TRunnerCommand>& RunnerCommands() {
  // Built on the first call and kept for the life of the program. Callers rely on getting the same
  // vector each time: RunCommandLine compares iterators taken from separate calls.
  static const std::vector<TRunnerCommand> commands = {
      ProcedureCommand(TCliCommand::Demo),   ProcedureCommand(TCliCommand::Dice),
      ProcedureCommand(TCliCommand::Digits), ProcedureCommand(TCliCommand::Quantiles),
      GeneratorsCommand(),                   TestsCommand(),
      TestCommand(),
      BatteryCommand(),                      MergeCommand(),
  };
  return commands;
}

std::string RunnerHelp(bool all) {
  std::string text =
      "Usage: rngchisq-cli COMMAND [OPTION]... [OPERAND]...\n"
      "Test pseudo-random number generators with the chi-square statistic, without a "
      "display.\n"
      "\n"
      "The first four commands print exactly the lines the window's pages append to its results\n"
      "memo; the others are the generator lab.\n"
      "\n"
      "Commands:\n";
  for (const TRunnerCommand& command : RunnerCommands()) {
    const std::string name = command.name;
    text += "  ";
    text += name;
    // Pads names to a column of 12, so "generators" gets two spaces. A name longer than 12 would
    // wrap the unsigned subtraction and make append throw.
    text.append(12 - name.size(), ' ');
    text += command.summary;
    text += '\n';
  }
  text +=
      "\n"
      "Options of every command:\n"
      "  -h, --help    the command's help (rngchisq-cli COMMAND --help)\n"
      "      --version the program's version\n"
      "      --help-all (alone) this help and every command's\n"
      "An option's value follows it as the next word or after '=' (--trials 5, --trials=5); an\n"
      "option is given once at most; '--' ends the options.\n"
      "\n"
      "Exit status:\n"
      "  0    done; every source of test or merge passes (a slice of test: the part is written)\n"
      "  1    the run could not be done (unreadable input, a failed write of the output)\n"
      "  2    bad arguments, or parts of merge that are not one run\n"
      "  3    a source of test or merge fails\n"
      "  130  stopped by Ctrl+C\n";
  if (!all) return text + "\nrngchisq-cli COMMAND --help tells a command's options and examples.\n";
  for (const TRunnerCommand& command : RunnerCommands()) {
    text += '\n';
    text += command.help();
  }
  return text;
}

std::string RunnerVersion() { return "rngchisq-cli " RNGCHISQ_VERSION "\n"; }

int RunCommandLine(const std::vector<std::string>& args, const TRunnerContext& context) {
  try {
    if (args.empty())
      throw TUsageError("missing command: use one of " + CommandList() + " (see --help)");
    const std::string& name = args[0];
    // These words count as top-level requests only when they stand alone. "--help demo" falls
    // through to the lookup and is reported as a missing command before '--help'.
    if (args.size() == 1 && (name == "-h" || name == "--help" || name == "--help-all")) {
      context.out << RunnerHelp(name == "--help-all");
      return kExitSuccess;
    }
    if (args.size() == 1 && name == "--version") {
      context.out << RunnerVersion();
      return kExitSuccess;
    }
    const auto command =
        std::find_if(RunnerCommands().begin(), RunnerCommands().end(),
                     [&](const TRunnerCommand& c) { return name == c.name; });
    if (command == RunnerCommands().end()) {
      // A leading dash means that an option came first, so suggesting a similar command name would
      // mislead.
      if (name.starts_with("-"))
        throw TUsageError("missing command before '" + EscapedText(name) + "': use one of " +
                          CommandList() + " (see --help)");
      std::vector<std::string> names;
      for (const TRunnerCommand& c : RunnerCommands()) names.push_back(c.name);
      throw TUsageError("unknown command '" + EscapedText(name) + "'; nearest: " +
                        NearestNames(name, names, 1).front() + " (commands: " + CommandList() +
                        "; see --help)");
    }
    // The command's own options decide what is accepted; the names of all commands are passed too,
    // so that --bins after digits is reported as not applying and --speed as unknown.
    const TCommandLine line(name, {args.begin() + 1, args.end()}, command->options(),
                            AllOptionNames());
    // Help is asked before version, so it wins when both are given, and either one keeps the
    // command from running.
    if (line.Help()) {
      context.out << command->help();
      return kExitSuccess;
    }
    if (line.Version()) {
      context.out << RunnerVersion();
      return kExitSuccess;
    }
    return command->run(line, context);
  } catch (const TUsageError& error) {
    context.err << "error: " << error.what() << std::endl;
    return kExitBadArguments;
  }
}
