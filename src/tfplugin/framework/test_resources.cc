/*
 * Fake provider for framework tests: TestProvider offers a machine resource, a note resource and a
 * lookup data source, with the machine resource and the data source backed by an in-memory
 * FakeCloud. TestProvider::Configure wraps the cloud in ProviderData; those two objects unpack it
 * in their own Configure with CloudFrom, and their operations report "Unconfigured Provider" when
 * that yielded no cloud. ModelSchema objects decode Terraform values into model structs and encode
 * them back. Particular names and endpoints ("fail", "no-state", "vanish", "cling", "hooked…",
 * "wrong-type") steer the code into error and edge paths.
 */
#include "tfplugin/framework/test_resources.h"

#include <charconv>
#include <limits>
#include <utility>

#include "tfplugin/values/value_walk.h"

namespace vantrel::tf::testing {
namespace {

// A function-local static is built once, on first call, with initialization the language makes
// thread-safe; the returned reference lives for the whole program.
const ModelSchema<DiskModel>& DiskSchema() {
  static const auto schema =
      ModelSchema<DiskModel>()
          .Add("name", &DiskModel::Name, Required().Description("Disk name."))
          .Add("size_gb", &DiskModel::SizeGb, OptionalComputed().Default(Value::Int64(20)))
          .Add("serial", &DiskModel::Serial, Computed().UseStateForUnknown());
  return schema;
}

const ModelSchema<NetworkModel>& NetworkSchema() {
  static const auto schema = ModelSchema<NetworkModel>()
                                 .Add("vlan", &NetworkModel::Vlan, Required())
                                 .Add("mac", &NetworkModel::Mac, Computed());
  return schema;
}

// Shared by the resources and the data source: the cloud from the provider data, or an
// error in the framework's words when the data is of another type.
std::shared_ptr<FakeCloud> CloudFrom(const ProviderData& data, const std::string& summary,
                                     Diagnostics& diagnostics) {
  // Empty data yields nullptr with no diagnostic; the error comes later from RequireCloud, and
  // only when an operation needs the cloud.
  if (data.IsEmpty()) return nullptr;
  // nullptr when the data holds another type, such as the int stored for the "wrong-type"
  // endpoint; the message then names the type actually stored.
  const auto cloud_data = data.Get<CloudData>();
  if (cloud_data == nullptr) {
    diagnostics.AddError(summary, "Expected *fake.CloudData, got: " + data.TypeName());
    return nullptr;
  }
  return cloud_data->cloud;
}

bool RequireCloud(const std::shared_ptr<FakeCloud>& cloud, Diagnostics& diagnostics) {
  if (cloud != nullptr) return true;
  diagnostics.AddError("Unconfigured Provider", "the provider was not configured");
  return false;
}

// Fills what the cloud computes on create and update.
void FillComputed(MachineModel& machine, const std::string& status) {
  // Status is always overwritten, while a label is generated only when unknown, so a configured
  // one survives: name "web" with no label gives "label-web".
  machine.Status = String::Known(status);
  if (machine.Label.IsUnknown())
    machine.Label = String::Known("label-" + machine.Name.ValueString());
  if (machine.Disks.IsKnown()) {
    std::vector<DiskModel> disks = machine.Disks.Elements();
    for (DiskModel& disk : disks) {
      // A serial already known, for instance carried from prior state, is kept; otherwise disk
      // "root" gets "sn-root".
      if (!disk.Serial.IsKnown()) disk.Serial = String::Known("sn-" + disk.Name.ValueString());
    }
    machine.Disks = NestedList<DiskModel>::Known(std::move(disks));
  }
  if (machine.Network.IsKnown()) {
    NetworkModel network = machine.Network.ValueObject();
    // The vlan is appended in decimal: vlan 12 gives "02:00:00:00:00:12".
    network.Mac = String::Known("02:00:00:00:00:" + std::to_string(network.Vlan.ValueInt64()));
    machine.Network = NestedObject<NetworkModel>::Known(network);
  }
}

class MachineResource : public Resource,
                        public ResourceWithImportState,
                        public ResourceWithModifyPlan,
                        public ResourceWithUpgradeState {
 public:
  [[nodiscard]] std::string TypeName(std::string_view provider) const override {
    return std::string(provider) + "_machine";
  }
  // The advertised schema comes from the same MachineSchema that Decode and Encode use, so the two
  // cannot drift apart.
  [[nodiscard]] Schema GetSchema() const override { return MachineSchema().schema(); }

  void Configure(const ProviderData& data, Diagnostics& diagnostics) override {
    cloud_ = CloudFrom(data, "Unexpected Resource Configure Type", diagnostics);
  }

  void Create(const CreateRequest& request, CreateResponse& response) override {
    if (!RequireCloud(cloud_, response.diagnostics)) return;
    // An empty result means decoding failed and has already added diagnostics.
    auto machine = MachineSchema().Decode(request.plan, response.diagnostics);
    if (!machine) return;
    const std::string name = machine->Name.ValueString();
    if (name == "fail") {
      response.diagnostics.AddError("Failed to create machine", "the cloud said no");
      return;
    }
    // "no-state" returns with neither state nor error, leaving response.state untouched.
    if (name == "no-state") return;
    // Only this name looks at the stop signal, and only as it stands at this moment.
    if (name == "wait-for-stop" && request.stop.stop_requested()) {
      response.diagnostics.AddError("Create interrupted", "Terraform asked the provider to stop");
      return;
    }
    FillComputed(*machine, "running");
    // Add stores the machine without an id and returns the new id; Put then replaces the stored
    // copy with one carrying it, so a later Get returns the full model.
    const std::string id = cloud_->Add(*machine);
    machine->Id = String::Known(id);
    cloud_->Put(id, *machine);
    response.state = MachineSchema().Encode(*machine);
  }

  void Read(const ReadRequest& request, ReadResponse& response) override {
    if (!RequireCloud(cloud_, response.diagnostics)) return;
    auto machine = MachineSchema().Decode(request.state, response.diagnostics);
    if (!machine) return;
    const auto found = cloud_->Get(machine->Id.ValueString());
    // A machine the cloud no longer has becomes a null state of the same type, which removes it
    // from state.
    response.state = found ? MachineSchema().Encode(*found) : Value::Null(request.state.type());
  }

  void Update(const UpdateRequest& request, UpdateResponse& response) override {
    if (!RequireCloud(cloud_, response.diagnostics)) return;
    auto machine = MachineSchema().Decode(request.plan, response.diagnostics);
    auto prior = MachineSchema().Decode(request.prior_state, response.diagnostics);
    // Both are decoded before returning, so diagnostics from both decodes are reported.
    if (!machine || !prior) return;
    if (machine->Name.ValueString() == "vanish") {
      // "vanish" answers an update with a null state.
      response.state = Value::Null(request.plan.type());
      return;
    }
    // The id comes from prior state; the plan's value is not used.
    machine->Id = prior->Id;
    FillComputed(*machine, "updated");
    cloud_->Put(machine->Id.ValueString(), *machine);
    response.state = MachineSchema().Encode(*machine);
  }

  void Delete(const DeleteRequest& request, DeleteResponse& response) override {
    if (!RequireCloud(cloud_, response.diagnostics)) return;
    auto machine = MachineSchema().Decode(request.prior_state, response.diagnostics);
    if (!machine) return;
    // Remove's result is ignored, so deleting a machine the cloud lacks is not an error.
    cloud_->Remove(machine->Id.ValueString());
  }

  void ImportState(const ImportStateRequest& request, ImportStateResponse& response) override {
    // The import id is written to the "id" attribute; the rest of the object is left for Read to
    // fill from the cloud.
    ImportStatePassthroughId(AttributePath().Attribute("id"), request, response);
  }

  // Destroy plans of "cling" wrongly keep the object and of "keep-me" warn; names starting
  // with "hooked" get a status from the hook and replacement paths in disorder.
  void ModifyPlan(const ModifyPlanRequest& request, ModifyPlanResponse& response) override {
    // A null plan is a destroy plan; the name is read from prior state instead.
    if (request.plan.IsNull()) {
      const std::string name = request.prior_state.Attribute("name").AsString();
      if (name == "cling") response.plan = request.prior_state;
      if (name == "keep-me") response.diagnostics.AddWarning("Machine Kept", "only forgotten");
      return;
    }
    // The check reads config, not plan, so it follows what the user wrote.
    if (request.config.Attribute("name").AsString().starts_with("hooked")) {
      auto plan = WithValueAt(request.plan, AttributePath().Attribute("status"),
                              Value::String("planned-by-hook"));
      if (plan) response.plan = std::move(*plan);
      if (!request.prior_state.IsNull()) {
        const AttributePath tags = AttributePath().Attribute("tags");
        // The list is set as written, with tags twice and name between them, and only when a prior
        // object exists.
        response.requires_replace = {tags, AttributePath().Attribute("name"), tags};
      }
    }
  }

  // Version 0 stored the size as text.
  [[nodiscard]] std::map<std::int64_t, StateUpgrader> StateUpgraders() const override {
    // The version 0 layout: size as a string, and none of the later attributes.
    Schema v0;
    v0.attributes = {Computed().Build("id", Type::String()),
                     Required().Build("name", Type::String()),
                     Optional().Build("size", Type::String())};
    StateUpgrader from_v0{
        std::move(v0), [](const UpgradeStateRequest& request, UpgradeStateResponse& response) {
          const Value& old = *request.prior_state;
          MachineModel machine;
          machine.Id = String::Known(old.Attribute("id").AsString());
          machine.Name = String::Known(old.Attribute("name").AsString());
          const std::string& size = old.Attribute("size").AsString();
          std::int64_t parsed = 0;
          // The whole string must parse: "12" gives 12, while "12gb" stops at 'g' and fails the
          // end check, and "" fails with an error.
          const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), parsed);
          if (error != std::errc() || end != size.data() + size.size()) {
            response.diagnostics.AddAttributeError(AttributePath().Attribute("size"),
                                                   "Invalid Stored Size", "not a number: " + size);
            return;
          }
          machine.Size = Int64::Known(parsed);
          // enabled has no version 0 field, so it is set to true, the current default.
          machine.Enabled = Bool::Known(true);
          response.state = MachineSchema().Encode(machine);
        }};
    // The version 7 upgrader has no prior schema and writes no state.
    StateUpgrader returns_nothing{std::nullopt,
                                  [](const UpgradeStateRequest&, UpgradeStateResponse&) {}};
    // Keys are the state versions each upgrader starts from.
    return {{0, std::move(from_v0)}, {7, std::move(returns_nothing)}};
  }

 private:
  std::shared_ptr<FakeCloud> cloud_;
};

struct NoteModel {
  String Id;
  String Text;
};

const ModelSchema<NoteModel>& NoteSchema() {
  static const auto schema = ModelSchema<NoteModel>()
                                 .Add("id", &NoteModel::Id, Computed())
                                 .Add("text", &NoteModel::Text, Required());
  return schema;
}

// Nothing optional: no import, no plan hook, no upgrades, no provider data needed.
class NoteResource : public Resource {
 public:
  [[nodiscard]] std::string TypeName(std::string_view provider) const override {
    return std::string(provider) + "_note";
  }
  [[nodiscard]] Schema GetSchema() const override { return NoteSchema().schema(); }
  void Create(const CreateRequest& request, CreateResponse& response) override {
    auto note = NoteSchema().Decode(request.plan, response.diagnostics);
    if (!note) return;
    // The id is derived from the text, "hi" giving "note-hi"; no cloud is involved.
    note->Id = String::Known("note-" + note->Text.ValueString());
    response.state = NoteSchema().Encode(*note);
  }
  void Read(const ReadRequest&, ReadResponse&) override {}
  void Update(const UpdateRequest& request, UpdateResponse& response) override {
    // created starts from the current response state, which Create replaces on success; its
    // diagnostics are copied back afterwards.
    CreateResponse created{response.state, {}, {}};
    Create(CreateRequest{request.config, request.plan, request.stop}, created);
    response.state = created.state;
    response.diagnostics.Append(created.diagnostics);
  }
  void Delete(const DeleteRequest&, DeleteResponse&) override {}
};

struct LookupModel {
  String Name;
  String Id;
  List<Int64> Extremes;
  Int64 MachineCount;
};

const ModelSchema<LookupModel>& LookupSchema() {
  static const auto schema = ModelSchema<LookupModel>()
                                 .Description("Looks a name up.")
                                 .Add("name", &LookupModel::Name, Required())
                                 .Add("id", &LookupModel::Id, Computed())
                                 .Add("extremes", &LookupModel::Extremes, Computed())
                                 .Add("machine_count", &LookupModel::MachineCount, Computed());
  return schema;
}

class LookupDataSource : public DataSource {
 public:
  [[nodiscard]] std::string TypeName(std::string_view provider) const override {
    return std::string(provider) + "_lookup";
  }
  [[nodiscard]] Schema GetSchema() const override { return LookupSchema().schema(); }
  void Configure(const ProviderData& data, Diagnostics& diagnostics) override {
    cloud_ = CloudFrom(data, "Unexpected Data Source Configure Type", diagnostics);
  }
  void Read(const DataSourceReadRequest& request, DataSourceReadResponse& response) override {
    if (!RequireCloud(cloud_, response.diagnostics)) return;
    auto lookup = LookupSchema().Decode(request.config, response.diagnostics);
    if (!lookup) return;
    if (lookup->Name.ValueString() == "missing") {
      response.diagnostics.AddError("Machine not found", "no machine is called missing");
      return;
    }
    lookup->Id = String::Known("lookup-" + lookup->Name.ValueString());
    // The int64 extremes check that encoding keeps both ends of the range exactly.
    lookup->Extremes = List<Int64>::Known({Int64::Known(std::numeric_limits<std::int64_t>::max()),
                                           Int64::Known(std::numeric_limits<std::int64_t>::min())});
    lookup->MachineCount = Int64::Known(static_cast<std::int64_t>(cloud_->Count()));
    response.state = LookupSchema().Encode(*lookup);
  }

 private:
  std::shared_ptr<FakeCloud> cloud_;
};

}  // namespace

// Version 1 makes state stored at version 0 go through the from_v0 upgrader.
const ModelSchema<MachineModel>& MachineSchema() {
  static const auto schema =
      ModelSchema<MachineModel>()
          .Description("A machine.")
          .Version(1)
          .Add("id", &MachineModel::Id, Computed().UseStateForUnknown())
          .Add("name", &MachineModel::Name, Required().RequiresReplace())
          .Add("size", &MachineModel::Size, OptionalComputed().Default(Value::Int64(10)))
          .Add("label", &MachineModel::Label, OptionalComputed().RequiresReplaceIfConfigured())
          .Add("status", &MachineModel::Status, Computed())
          .Add("tags", &MachineModel::Tags, Optional())
          .Add("ratio", &MachineModel::Ratio, Optional())
          .Add("enabled", &MachineModel::Enabled, OptionalComputed().Default(Value::Bool(true)))
          .AddNestedList("disks", &MachineModel::Disks, DiskSchema(), Optional())
          .AddNestedObject("network", &MachineModel::Network, NetworkSchema(), Optional());
  return schema;
}

// Merges config with prior state: with no prior the config is returned as is; otherwise id and
// status come from prior, and size, label and enabled from prior wherever the config leaves them
// null.
MachineModel ProposedMachine(const MachineModel& config, const std::optional<MachineModel>& prior) {
  if (!prior) return config;
  MachineModel proposed = config;
  proposed.Id = prior->Id;
  proposed.Status = prior->Status;
  if (config.Size.IsNull()) proposed.Size = prior->Size;
  if (config.Label.IsNull()) proposed.Label = prior->Label;
  if (config.Enabled.IsNull()) proposed.Enabled = prior->Enabled;
  if (config.Disks.IsKnown()) {
    std::vector<DiskModel> disks = config.Disks.Elements();
    // Disks are matched by position up to the shorter list; config disks past the end of the prior
    // list get nothing from it.
    for (std::size_t i = 0; i < disks.size() && i < prior->Disks.Elements().size(); ++i) {
      const DiskModel& before = prior->Disks.Elements()[i];
      disks[i].Serial = before.Serial;
      if (disks[i].SizeGb.IsNull()) disks[i].SizeGb = before.SizeGb;
    }
    proposed.Disks = NestedList<DiskModel>::Known(std::move(disks));
  }
  // The MAC is carried over only when both the config and the prior have a known network.
  if (config.Network.IsKnown() && prior->Network.IsKnown()) {
    NetworkModel network = config.Network.ValueObject();
    network.Mac = prior->Network.ValueObject().Mac;
    proposed.Network = NestedObject<NetworkModel>::Known(network);
  }
  return proposed;
}

std::string FakeCloud::Add(MachineModel machine) {
  const std::lock_guard lock(mutex_);
  // next_id_ is post-incremented under the lock, so concurrent Add calls get distinct ids.
  std::string id = "m-" + std::to_string(next_id_++);
  // emplace never overwrites; Put is the call that replaces an entry.
  machines_.emplace(id, std::move(machine));
  return id;
}

void FakeCloud::Put(const std::string& id, MachineModel machine) {
  const std::lock_guard lock(mutex_);
  // Inserts a new entry or replaces an existing one.
  machines_.insert_or_assign(id, std::move(machine));
}

std::optional<MachineModel> FakeCloud::Get(const std::string& id) const {
  const std::lock_guard lock(mutex_);
  const auto it = machines_.find(id);
  if (it == machines_.end()) return std::nullopt;
  return it->second;
}

bool FakeCloud::Remove(const std::string& id) {
  const std::lock_guard lock(mutex_);
  // True only when an entry was erased.
  return machines_.erase(id) > 0;
}

std::size_t FakeCloud::Count() const {
  const std::lock_guard lock(mutex_);
  return machines_.size();
}

Schema TestProvider::GetSchema() const {
  Schema schema;
  schema.description = "A provider for tests.";
  schema.attributes = {
      Optional().Description("Where the cloud is.").Build("endpoint", Type::String()),
      Optional().Sensitive().Build("token", Type::String())};
  return schema;
}

ProviderData TestProvider::Configure(const ConfigureRequest& request, Diagnostics& diagnostics) {
  const Value& endpoint = request.config.Attribute("endpoint");
  // An unknown endpoint is treated as "", which falls through to a configured cloud.
  const std::string text = endpoint.IsKnown() ? endpoint.AsString() : "";
  if (text == "fail") {
    diagnostics.AddError("Failed to connect", "endpoint fail refuses connections");
    return {};
  }
  // Data of the wrong type, which CloudFrom turns into an error.
  if (text == "wrong-type") return ProviderData::Of(std::make_shared<const int>(7));
  return ProviderData::Of(std::make_shared<const CloudData>(CloudData{cloud_}), "*fake.CloudData");
}

std::vector<DataSourceFactory> TestProvider::DataSources() const {
  // Each factory call returns a new instance.
  return {[] { return std::make_unique<LookupDataSource>(); }};
}

std::vector<ResourceFactory> TestProvider::Resources() const {
  return {[] { return std::make_unique<MachineResource>(); },
          [] { return std::make_unique<NoteResource>(); }};
}

}  // namespace vantrel::tf::testing
