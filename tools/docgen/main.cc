// vantrel-docgen: writes the provider's documentation pages (Terraform Registry layout)
// from the schemas the provider declares in code and the examples under examples/:
//
//   vantrel-docgen EXAMPLES_DIR OUTPUT_DIR
//
// writes OUTPUT_DIR/index.md (the provider, with examples/provider/main.tf),
// OUTPUT_DIR/data-sources/<name>.md (with examples/data-sources/<type>/data-source.tf) and
// OUTPUT_DIR/resources/<name>.md (with examples/resources/<type>/resource.tf), <name> being
// the type name without the provider's prefix. Every data source and resource the provider
// lists gets a page; one without an example is an error, so that none goes undocumented.
// Pages left from types that no longer exist are removed.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/error.h"
#include "pages.h"
#include "provider/provider.h"

namespace vantrel::docgen {
namespace {

namespace fs = std::filesystem;

Result<std::string> ReadExample(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected(Error::New("missing example " + path.string()));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Status WritePage(const fs::path& path, const std::string& page) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (error || !out || !(out << page) || !out.flush()) {
    return std::unexpected(Error::New("cannot write " + path.string()));
  }
  return Ok();
}

// The generated pages of earlier runs, so that a removed type leaves no page behind.
void RemoveGeneratedPages(const fs::path& output) {
  std::error_code error;
  fs::remove(output / "index.md", error);
  for (const char* folder : {"data-sources", "resources"}) {
    for (const auto& entry : fs::directory_iterator(output / folder, error)) {
      if (entry.path().extension() == ".md") fs::remove(entry.path(), error);
    }
  }
}

// "vantrel_managed_system" -> "managed_system"; the provider's own name stays as it is.
std::string ShortName(const std::string& type_name, const std::string& provider_name) {
  const std::string prefix = provider_name + "_";
  return type_name.starts_with(prefix) ? type_name.substr(prefix.size()) : type_name;
}

Status TypePage(PageKind kind, const std::string& type_name, const tf::Schema& schema,
                const std::string& provider_name, const fs::path& examples,
                const fs::path& output) {
  const bool data_source = kind == PageKind::kDataSource;
  const fs::path example_path = examples / (data_source ? "data-sources" : "resources") /
                                type_name / (data_source ? "data-source.tf" : "resource.tf");
  auto example = ReadExample(example_path);
  if (!example) return std::unexpected(example.error());
  // A resource that can be imported shows how, from examples/resources/<type>/import.sh
  // (the command) and import.tf (an import block), when they are there.
  std::string import_examples[2];
  const char* import_files[2] = {"import.sh", "import.tf"};
  for (int i = 0; i < 2 && !data_source; ++i) {
    const fs::path import_path = example_path.parent_path() / import_files[i];
    if (!fs::exists(import_path)) continue;
    auto read = ReadExample(import_path);
    if (!read) return std::unexpected(read.error());
    import_examples[i] = std::move(*read);
  }
  return WritePage(output / (data_source ? "data-sources" : "resources") /
                       (ShortName(type_name, provider_name) + ".md"),
                   RenderPage(kind, type_name, schema, *example, import_examples[0],
                              import_examples[1]));
}

Status Generate(const fs::path& examples, const fs::path& output) {
  const std::unique_ptr<tf::Provider> provider = provider::New();
  const std::string provider_name = provider->TypeName();
  RemoveGeneratedPages(output);

  auto provider_example = ReadExample(examples / "provider" / "main.tf");
  if (!provider_example) return std::unexpected(provider_example.error());
  if (auto written = WritePage(output / "index.md",
                               RenderPage(PageKind::kProvider, provider_name,
                                          provider->GetSchema(), *provider_example));
      !written) {
    return written;
  }
  for (const tf::DataSourceFactory& factory : provider->DataSources()) {
    const auto data_source = factory();
    if (auto written = TypePage(PageKind::kDataSource, data_source->TypeName(provider_name),
                                data_source->GetSchema(), provider_name, examples, output);
        !written) {
      return written;
    }
  }
  for (const tf::ResourceFactory& factory : provider->Resources()) {
    const auto resource = factory();
    if (auto written = TypePage(PageKind::kResource, resource->TypeName(provider_name),
                                resource->GetSchema(), provider_name, examples, output);
        !written) {
      return written;
    }
  }
  return Ok();
}

}  // namespace
}  // namespace vantrel::docgen

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s EXAMPLES_DIR OUTPUT_DIR\n", argc > 0 ? argv[0] : "vantrel-docgen");
    return 2;
  }
  if (auto generated = vantrel::docgen::Generate(argv[1], argv[2]); !generated) {
    std::fprintf(stderr, "vantrel-docgen: %s\n", generated.error().message().c_str());
    return 1;
  }
  return 0;
}
