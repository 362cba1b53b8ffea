/*
 * Reads the console the way an administrator would. Rows runs a `-F` listing and splits each
 * non-empty line into fields. Partitions, StorageAdapters and EthernetSlots turn those fields into
 * maps and sets and reject lines of the wrong width or with non-numeric IDs. Contents gathers
 * partitions and SCSI and Fibre Channel adapters in one snapshot, stopping at the first error.
 * Added compares two such snapshots taken before and after a change, so a test can check exactly
 * what the change created.
 */
#include "console_view.h"

#include <charconv>
#include <sstream>

namespace vantrel::tftest {
namespace {

// The fields of one `-F` line: commas separate, double quotes protect a field with commas.
std::vector<std::string> SplitFields(const std::string& line) {
  // Starts with one empty field, so an empty line gives one empty field. Example: a,"b,c",d gives
  // a, b,c and d, with the quotes dropped.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

Result<std::int64_t> Number(const std::string& text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits, so "12a" and the remote value "any" are both rejected.
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::unexpected(Error::New("not a number: \"" + text + "\""));
  }
  return value;
}

// Double quotes around a name for the console's shell; the names of these tests hold no
// quote, dollar or backquote.
std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

template <typename Set>
Set Difference(const Set& after, const Set& before) {
  Set result;
  for (const auto& element : after) {
    // Only new elements are kept; elements present before but gone after are not reported.
    if (!before.contains(element)) result.insert(element);
  }
  return result;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const StorageAdapter& adapter) {
  return out << adapter.lpar_name << " (" << adapter.lpar_id << ") slot " << adapter.slot << " "
             << adapter.adapter_type << " -> " << adapter.remote_lpar_id << "/"
             << adapter.remote_slot;
}

StorageContents Added(const StorageContents& before, const StorageContents& after) {
  StorageContents added;
  for (const auto& [name, id] : after.partitions) {
    const auto found = before.partitions.find(name);
    // A partition counts as added when its name is new or its ID differs from before.
    if (found == before.partitions.end() || found->second != id) added.partitions.emplace(name, id);
  }
  added.scsi = Difference(after.scsi, before.scsi);
  added.fc = Difference(after.fc, before.fc);
  return added;
}

Result<std::unique_ptr<ConsoleView>> ConsoleView::Connect(const hmcsim::Server& server,
                                                          const vantrel::testing::TempDir& dir,
                                                          const std::string& password) {
  auto client = console::NewClient(vantrel::testing::ConfigFor(server, dir, password));
  if (!client) return std::unexpected(client.error());
  if (auto connected = (*client)->Connect(); !connected) return std::unexpected(connected.error());
  // The constructor is private, so the object is built with new here rather than make_unique.
  return std::unique_ptr<ConsoleView>(new ConsoleView(std::move(*client)));
}

Result<std::string> ConsoleView::Run(const std::string& command) const {
  return client_->Run(command);
}

Result<std::vector<std::vector<std::string>>> ConsoleView::Rows(const std::string& command) const {
  const auto output = client_->Run(command);
  if (!output) return std::unexpected(output.error());
  std::vector<std::vector<std::string>> rows;
  // This exact output means an empty listing, not a line of data.
  if (*output == "No results were found.") return rows;
  std::istringstream lines(*output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) rows.push_back(SplitFields(line));
  }
  return rows;
}

Result<std::map<std::string, std::int64_t>> ConsoleView::Partitions(
    const std::string& system) const {
  const auto rows = Rows("lssyscfg -r lpar -m " + Quoted(system) + " -F name,lpar_id");
  if (!rows) return std::unexpected(rows.error());
  std::map<std::string, std::int64_t> partitions;
  for (const auto& row : *rows) {
    // A name holding a comma arrives quoted, so it stays one field and the row keeps two fields.
    if (row.size() != 2) return std::unexpected(Error::New("unexpected partition line"));
    const auto id = Number(row[1]);
    if (!id) return std::unexpected(id.error());
    // A repeated name keeps its first ID, since emplace does not overwrite.
    partitions.emplace(row[0], *id);
  }
  return partitions;
}

Result<std::set<StorageAdapter>> ConsoleView::StorageAdapters(const std::string& system,
                                                              const std::string& subtype) const {
  const auto rows =
      Rows("lshwres -r virtualio --rsubtype " + subtype + " -m " + Quoted(system) +
           " --level lpar -F lpar_name,lpar_id,slot_num,adapter_type,remote_lpar_id,"
           "remote_slot_num");
  if (!rows) return std::unexpected(rows.error());
  std::set<StorageAdapter> adapters;
  for (const auto& row : *rows) {
    if (row.size() != 6) return std::unexpected(Error::New("unexpected adapter line"));
    const auto id = Number(row[1]);
    const auto slot = Number(row[2]);
    // Only the partition ID and slot must be numeric. The remote fields stay text, because a
    // server adapter open to every client lists "any".
    if (!id || !slot) return std::unexpected(Error::New("unexpected adapter numbers"));
    // Adapters equal in all six fields collapse into one set entry.
    adapters.insert(StorageAdapter{row[0], *id, *slot, row[3], row[4], row[5]});
  }
  return adapters;
}

Result<StorageContents> ConsoleView::Contents(const std::string& system) const {
  StorageContents contents;
  auto partitions = Partitions(system);
  if (!partitions) return std::unexpected(partitions.error());
  contents.partitions = std::move(*partitions);
  auto scsi = StorageAdapters(system, "scsi");
  if (!scsi) return std::unexpected(scsi.error());
  contents.scsi = std::move(*scsi);
  auto fc = StorageAdapters(system, "fc");
  if (!fc) return std::unexpected(fc.error());
  contents.fc = std::move(*fc);
  return contents;
}

Result<std::map<std::int64_t, std::int64_t>> ConsoleView::EthernetSlots(
    const std::string& system, const std::string& lpar_name) const {
  const auto rows = Rows("lshwres -r virtualio --rsubtype eth -m " + Quoted(system) +
                         " --level lpar --filter " + Quoted("lpar_names=" + lpar_name) +
                         " -F slot_num,port_vlan_id");
  if (!rows) return std::unexpected(rows.error());
  std::map<std::int64_t, std::int64_t> slots;
  for (const auto& row : *rows) {
    if (row.size() != 2) return std::unexpected(Error::New("unexpected Ethernet line"));
    const auto slot = Number(row[0]);
    const auto vlan = Number(row[1]);
    if (!slot || !vlan) return std::unexpected(Error::New("unexpected Ethernet numbers"));
    // A repeated slot keeps the VLAN of its first line.
    slots.emplace(*slot, *vlan);
  }
  return slots;
}

}  // namespace vantrel::tftest
