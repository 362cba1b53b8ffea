// vantrel-protocol-demo: starts the provider binary as Terraform does, configures it from
// the HMC_ environment variables and reads the data sources the main job's example
// configuration reads (the console, every managed system, then each system by name with
// its partitions and its Virtual I/O Servers sorted by name), printing what came back. The
// main job uses it when neither Terraform nor OpenTofu is installed.

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/go_format.h"
#include "tfclient/terraform_driver.h"

namespace {

using vantrel::tfclient::ClientAttribute;
using vantrel::tfclient::StepResult;
using vantrel::tfclient::TerraformDriver;
namespace tf = vantrel::tf;

std::string Indent(int depth) { return std::string(static_cast<std::size_t>(depth) * 2, ' '); }

// A value of a plain type as Terraform's output shows it: "text", 12, true, null, [..].
std::string PlainText(const tf::Value& value) {
  if (value.IsNull()) return "null";
  if (value.IsUnknown()) return "(known after apply)";
  switch (value.type().kind()) {
    case tf::Type::Kind::kString: return vantrel::GoQuote(value.AsString());
    case tf::Type::Kind::kNumber: return value.AsNumber().ToString();
    case tf::Type::Kind::kBool: return value.AsBool() ? "true" : "false";
    default: break;
  }
  std::string text = "[";
  for (const tf::Value& element : value.Elements()) {
    text += (text.size() > 1 ? ", " : "") + PlainText(element);
  }
  return text + "]";
}

void PrintObject(const tf::Value& object, const std::vector<ClientAttribute>& attributes,
                 int depth);

// "name = value", a nested list with one indented block per element.
void PrintAttribute(const tf::Value& value, const ClientAttribute& attribute, std::size_t width,
                    int depth) {
  std::string name = attribute.name;
  name.resize(std::max(width, name.size()), ' ');
  if (!attribute.nested || value.IsNull() || value.IsUnknown()) {
    std::printf("%s%s = %s\n", Indent(depth).c_str(), name.c_str(), PlainText(value).c_str());
    return;
  }
  if (value.Elements().empty()) {
    std::printf("%s%s = []\n", Indent(depth).c_str(), name.c_str());
    return;
  }
  std::printf("%s%s = [\n", Indent(depth).c_str(), name.c_str());
  for (const tf::Value& element : value.Elements()) {
    std::printf("%s{\n", Indent(depth + 1).c_str());
    PrintObject(element, attribute.nested->attributes, depth + 2);
    std::printf("%s},\n", Indent(depth + 1).c_str());
  }
  std::printf("%s]\n", Indent(depth).c_str());
}

// Every attribute in the order the provider declared them, names aligned.
void PrintObject(const tf::Value& object, const std::vector<ClientAttribute>& attributes,
                 int depth) {
  std::size_t width = 0;
  for (const auto& attribute : attributes) width = std::max(width, attribute.name.size());
  for (const auto& attribute : attributes) {
    if (object.HasAttribute(attribute.name)) {
      PrintAttribute(object.Attribute(attribute.name), attribute, width, depth);
    }
  }
}

// Reads one data source with the given arguments (the others null) and prints its state
// under its address in the example configuration (data.TYPE.NAME); false when the read
// failed.
bool ReadAndPrint(TerraformDriver& driver, const std::string& type, const std::string& name,
                  const std::map<std::string, tf::Value>& arguments,
                  tf::Value* state = nullptr) {
  const auto& schema = driver.DataSourceSchemas().at(type);
  auto config = TerraformDriver::NullConfig(schema).Entries();
  for (const auto& [argument, value] : arguments) config.insert_or_assign(argument, value);
  const StepResult read = driver.ReadDataSource(type, tf::Value::Object(std::move(config)));
  std::printf("\ndata.%s.%s:\n", type.c_str(), name.c_str());
  for (const auto& diagnostic : read.diagnostics) {
    std::printf("  %s: %s: %s\n", diagnostic.error ? "error" : "warning",
                diagnostic.summary.c_str(), diagnostic.detail.c_str());
  }
  if (!read.Ok()) {
    std::printf("%s", read.Describe().c_str());
    return false;
  }
  PrintObject(read.value, schema.attributes, 1);
  if (state != nullptr) *state = read.value;
  return true;
}

int Run(const char* provider_binary) {
  auto started = TerraformDriver::Start(provider_binary);
  if (!started) {
    std::fprintf(stderr, "error: %s\n", started.error().message().c_str());
    return 1;
  }
  TerraformDriver& driver = **started;
  std::printf("provider schema: %s\n", driver.ProviderSchema().description.c_str());
  std::printf("data sources:");
  for (const auto& [type, schema] : driver.DataSourceSchemas()) std::printf(" %s", type.c_str());
  std::printf("\nresources: %zu\n", driver.ResourceSchemas().size());

  // Every attribute null: the provider falls back to the HMC_ variables it inherited.
  const auto configured = driver.Configure(TerraformDriver::NullConfig(driver.ProviderSchema()));
  if (!configured.Ok()) {
    std::printf("configure failed:\n%s", configured.Describe().c_str());
    return 1;
  }
  std::printf("provider configured: connected to the console\n");

  bool ok = ReadAndPrint(driver, "vantrel", "console", {});
  tf::Value all = tf::Value::Null(tf::Type::Dynamic());
  if (ReadAndPrint(driver, "vantrel_managed_systems", "all", {}, &all)) {
    const tf::Value& systems = all.Attribute("systems");
    if (systems.IsKnown()) {
      for (const tf::Value& system : systems.Elements()) {
        const tf::Value& name = system.Attribute("name");
        const std::string key = "[" + vantrel::GoQuote(name.AsString()) + "]";
        ok = ReadAndPrint(driver, "vantrel_managed_system", "each" + key, {{"name", name}}) &&
             ok;
        ok = ReadAndPrint(driver, "vantrel_lpars", "each" + key, {{"system_name", name}}) && ok;
        ok = ReadAndPrint(driver, "vantrel_vios_list", "each" + key,
                          {{"system_name", name}, {"sort", tf::Value::Bool(true)}}) &&
             ok;
      }
    }
  } else {
    ok = false;
  }

  const auto stopped = driver.Plugin().Shutdown();
  std::printf("\nprovider shut down%s\n", stopped ? "" : " (had to be killed)");
  return ok && stopped ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PROVIDER_BINARY\n", argv[0]);
    return 2;
  }
  return Run(argv[1]);
}
