/*
 * Turns partition power, boot, terminal and delete requests into console command lines and runs
 * them through the Client. Most public functions build a `chsysstate` line with chsysstateCommand
 * and hand it to lparPowerRunChange, which drops the output and wraps any failure in a message
 * naming the partition and system. NetbootLPAR can first read the partition's default profile with
 * GetLPAR, then builds its line with buildNetbootCommand and, unlike the rest, reads the output
 * with netbootFailureIn, because a zero exit does not prove a boot. Caller-supplied names and
 * values go through quoteArg before they reach a command line.
 */
#include "consoleclient/lpar_changes/lpar_power.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/readers/quote.h"
#include "consoleclient/readers/text_util.h"

namespace vantrel::console {
namespace {

// Runs `command`; a failure is wrapped in `what`, the output of a success is dropped.
Status lparPowerRunChange(const Client& client, const std::string& command, std::string_view what) {
  const Result<std::string> output = client.Run(command);
  // Error::Wrap keeps the console's error as the cause behind `what`, so callers can still test
  // for the underlying error.
  if (!output) return std::unexpected(Error::Wrap(what, output.error()));
  return Ok();
}

// `chsysstate -r lpar -m <system> -o <operation> -n <lpar><options>`.
std::string chsysstateCommand(std::string_view system_name, std::string_view operation,
                              std::string_view lpar_name, std::string_view options = {}) {
  // `options` is appended with no separator, so each caller's options must start with a space.
  // Example: system sys1, operation on, lpar lp1 and options " -b of" give `chsysstate -r lpar -m
  // sys1 -o on -n lp1 -b of`; with the default empty options the line ends at the partition name.
  return fmt::format("chsysstate -r lpar -m {} -o {} -n {}{}", quoteArg(system_name), operation,
                     quoteArg(lpar_name), options);
}

// lpar_netboot can end with status 0 and still have failed ("lpar_netboot: bootp operation
// failed."); only a run that got to "# Finished." booted. The console's own complaint lines
// are the failure's text.
std::optional<std::string> netbootFailureIn(std::string_view output) {
  // Complaints seen before a "# Finished." line are discarded, because the loop returns success as
  // soon as it meets that marker.
  std::vector<std::string_view> complaints;
  for (const std::string_view raw_line : splitAll(output, '\n')) {
    const std::string_view line = trimSpace(raw_line);
    // The comparison is on the trimmed line, so spaces around the marker do not hide it.
    if (line == "# Finished.") return std::nullopt;
    if (line.starts_with("lpar_netboot:")) complaints.push_back(line);
  }
  // Output with neither the marker nor any complaint counts as success; empty output, for example,
  // returns nullopt.
  if (complaints.empty()) return std::nullopt;
  // Complaint lines are joined with newlines in the order they appeared, so two `lpar_netboot:`
  // lines become a two-line message.
  return fmt::format("{}", fmt::join(complaints, "\n"));
}

}  // namespace

Status ActivateLPAR(const Client& client, std::string_view system_name,
                    std::string_view lpar_name) {
  return lparPowerRunChange(
      client, chsysstateCommand(system_name, "on", lpar_name),
      fmt::format("failed to activate LPAR {} on {}", lpar_name, system_name));
}

Status ActivateLPARWithProfile(const Client& client, std::string_view system_name,
                               std::string_view lpar_name, std::string_view profile_name) {
  return lparPowerRunChange(client,
                            chsysstateCommand(system_name, "on", lpar_name,
                                              fmt::format(" -f {}", quoteArg(profile_name))),
                            fmt::format("failed to activate LPAR {} with profile {} on {}",
                                        lpar_name, profile_name, system_name));
}

Status ActivateLPARWithBootMode(const Client& client, std::string_view system_name,
                                std::string_view lpar_name, std::string_view profile_name,
                                std::string_view boot_mode) {
  // An empty profile name leaves out -f entirely rather than sending an empty quoted operand, so
  // the boot mode can be given alone.
  const std::string profile_option =
      profile_name.empty() ? std::string() : fmt::format(" -f {}", quoteArg(profile_name));
  // Example: profile install and mode sms give the options " -f install -b sms"; with no profile
  // they are " -b sms". The boot mode is always sent, even when empty.
  return lparPowerRunChange(
      client,
      chsysstateCommand(system_name, "on", lpar_name,
                        fmt::format("{} -b {}", profile_option, quoteArg(boot_mode))),
      fmt::format("failed to activate LPAR {} with boot mode {} on {}", lpar_name, boot_mode,
                  system_name));
}

Status ActivateLPARToOpenFirmware(const Client& client, std::string_view system_name,
                                  std::string_view lpar_name) {
  return lparPowerRunChange(
      client, chsysstateCommand(system_name, "on", lpar_name, " -b of"),
      fmt::format("failed to activate LPAR {} to Open Firmware on {}", lpar_name, system_name));
}

Status ActivateLPARToSMS(const Client& client, std::string_view system_name,
                         std::string_view lpar_name) {
  return lparPowerRunChange(
      client, chsysstateCommand(system_name, "on", lpar_name, " -b sms"),
      fmt::format("failed to activate LPAR {} to SMS on {}", lpar_name, system_name));
}

Result<std::string> buildNetbootCommand(const NetbootLPARConfig& config) {
  // The fields are checked in a fixed order (profile, server, gateway, client), and only the first
  // empty one is reported.
  for (const auto& [value, what] : {std::pair{&config.ProfileName, "profile name"},
                                    std::pair{&config.ServerIP, "server address"},
                                    std::pair{&config.GatewayIP, "gateway address"},
                                    std::pair{&config.ClientIP, "client address"}}) {
    if (value->empty()) {
      return std::unexpected(Error::New(fmt::format("lpar_netboot needs a {}", what)));
    }
  }
  // After these fixed flags come the adapter choice, speed and duplex, the three addresses, the
  // optional mask and finally the three operands.
  std::string command = "lpar_netboot -f -i -t ent";
  // With neither a MAC address nor a location code, no adapter option is sent at all.
  if (!config.MACAddress.empty()) {
    command += fmt::format(" -m {}", quoteArg(config.MACAddress));
  } else if (!config.PhysicalLocationCode.empty()) {
    command += fmt::format(" -l {}", quoteArg(config.PhysicalLocationCode));
  }
  // A missing speed or duplex becomes the bare word auto; a given value goes through quoteArg.
  const auto orAuto = [](const std::string& value) {
    return value.empty() ? std::string("auto") : quoteArg(value);
  };
  command += fmt::format(" -s {} -d {}", orAuto(config.Speed), orAuto(config.Duplex));
  command += fmt::format(" -S {} -G {} -C {}", quoteArg(config.ServerIP),
                         quoteArg(config.GatewayIP), quoteArg(config.ClientIP));
  if (!config.SubnetMask.empty()) command += fmt::format(" -K {}", quoteArg(config.SubnetMask));
  // The operands are partition, profile and system, in that order; the partition and system names
  // are not checked for emptiness here.
  command += fmt::format(" {} {} {}", quoteArg(config.LPARName), quoteArg(config.ProfileName),
                         quoteArg(config.SystemName));
  return command;
}

Status NetbootLPAR(const Client& client, const NetbootLPARConfig& config) {
  // Built once, so every failure path, from the profile lookup to the output check, carries the
  // same prefix.
  const std::string what =
      fmt::format("failed to netboot LPAR {} on {}", config.LPARName, config.SystemName);
  // Works on a copy, so the caller's config keeps its empty ProfileName.
  NetbootLPARConfig named = config;
  if (named.ProfileName.empty()) {
    // lpar_netboot takes a profile operand; the partition's own default is what a boot
    // without a named profile means.
    const Result<LPAR> lpar = GetLPAR(client, config.SystemName, config.LPARName);
    if (!lpar) return std::unexpected(Error::Wrap(what, lpar.error()));
    // Without this check an empty default would reach buildNetbootCommand and fail with its
    // generic "needs a profile name" message instead of naming the cause.
    if (lpar->DefaultProfile.empty()) {
      return std::unexpected(Error::Wrap(
          what, Error::New("the partition has no default profile; name the profile to boot")));
    }
    named.ProfileName = lpar->DefaultProfile;
  }
  // The address checks in buildNetbootCommand run only after any default-profile lookup above.
  const Result<std::string> command = buildNetbootCommand(named);
  if (!command) return std::unexpected(Error::Wrap(what, command.error()));
  const Result<std::string> output = client.Run(*command);
  if (!output) return std::unexpected(Error::Wrap(what, output.error()));
  // The command succeeded as far as the Client can tell; the complaint lines, if any, become the
  // inner error.
  if (const std::optional<std::string> failure = netbootFailureIn(*output)) {
    return std::unexpected(Error::Wrap(what, Error::New(*failure)));
  }
  return Ok();
}

Status ShutdownLPAR(const Client& client, std::string_view system_name,
                    std::string_view lpar_name) {
  // osshutdown goes through the partition's operating system; the shutdown operation used by
  // PowerOffLPAR and RestartLPAR does not.
  return lparPowerRunChange(
      client, chsysstateCommand(system_name, "osshutdown", lpar_name),
      fmt::format("failed to shutdown LPAR {} on {}", lpar_name, system_name));
}

Status ShutdownLPARImmediate(const Client& client, std::string_view system_name,
                             std::string_view lpar_name) {
  return lparPowerRunChange(
      client, chsysstateCommand(system_name, "osshutdown", lpar_name, " --immed"),
      fmt::format("failed to immediately shutdown LPAR {} on {}", lpar_name, system_name));
}

Status ShutdownLPARAndRestart(const Client& client, std::string_view system_name,
                              std::string_view lpar_name) {
  return lparPowerRunChange(
      client, chsysstateCommand(system_name, "osshutdown", lpar_name, " --immed --restart"),
      fmt::format("failed to shutdown and restart LPAR {} on {}", lpar_name, system_name));
}

Status PowerOffLPAR(const Client& client, std::string_view system_name,
                    std::string_view lpar_name) {
  return lparPowerRunChange(
      client, chsysstateCommand(system_name, "shutdown", lpar_name, " --immed"),
      fmt::format("failed to power off LPAR {} on {}", lpar_name, system_name));
}

Status RestartLPAR(const Client& client, std::string_view system_name,
                   std::string_view lpar_name) {
  return lparPowerRunChange(
      client, chsysstateCommand(system_name, "shutdown", lpar_name, " --immed --restart"),
      fmt::format("failed to restart LPAR {} on {}", lpar_name, system_name));
}

Status DumpRestartLPAR(const Client& client, std::string_view system_name,
                       std::string_view lpar_name) {
  return lparPowerRunChange(
      client, chsysstateCommand(system_name, "dumprestart", lpar_name),
      fmt::format("failed to dump restart LPAR {} on {}", lpar_name, system_name));
}

Status CloseVterm(const Client& client, std::string_view system_name,
                  std::string_view lpar_name) {
  // rmvterm names the partition with -p, where chsysstate uses -n.
  return lparPowerRunChange(
      client, fmt::format("rmvterm -m {} -p {}", quoteArg(system_name), quoteArg(lpar_name)),
      fmt::format("failed to close vterm for {} on {}", lpar_name, system_name));
}

Status DeleteLPAR(const Client& client, std::string_view system_name,
                  std::string_view lpar_name) {
  // Usually no terminal is open, and then the close fails; that must not stop the delete.
  (void)CloseVterm(client, system_name, lpar_name);
  // Only rmsyscfg's result reaches the caller.
  return lparPowerRunChange(
      client,
      fmt::format("rmsyscfg -r lpar -m {} -n {}", quoteArg(system_name), quoteArg(lpar_name)),
      fmt::format("failed to delete LPAR {} on {}", lpar_name, system_name));
}

Status DeleteLPARByID(const Client& client, std::string_view system_name,
                      std::int64_t lpar_id) {
  // The ID is formatted as a bare integer, and unlike DeleteLPAR no CloseVterm runs first.
  return lparPowerRunChange(
      client, fmt::format("rmsyscfg -r lpar -m {} --id {}", quoteArg(system_name), lpar_id),
      fmt::format("failed to delete LPAR ID {} on {}", lpar_id, system_name));
}

}  // namespace vantrel::console
