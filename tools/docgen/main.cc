// vantrel-docgen: writes the provider's documentation pages (Terraform Registry layout)
// from the schemas the provider declares in code and the examples under examples/:
//
//   vantrel-docgen EXAMPLES_DIR OUTPUT_DIR TEMPLATES_DIR
//
// writes OUTPUT_DIR/index.md (the provider, with examples/provider/main.tf and a list of
// the guides), OUTPUT_DIR/data-sources/<name>.md (with
// examples/data-sources/<type>/data-source.tf), OUTPUT_DIR/resources/<name>.md (with
// examples/resources/<type>/resource.tf), <name> being the type name without the provider's
// prefix, and OUTPUT_DIR/guides/<guide>.md from TEMPLATES_DIR/guides/<guide>.md.tmpl (see
// guides.h; the files a template names are found from the directory holding
// TEMPLATES_DIR). Every data source and resource the provider lists gets a page; one
// without an example is an error, so that none goes undocumented, and so is a resource page
// without its Import section. Pages left from types or guides that no longer exist are
// removed.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/error.h"
#include "guides.h"
#include "pages.h"
#include "provider/provider.h"
#include "tfplugin/framework/resource.h"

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
  for (const char* folder : {"data-sources", "resources", "guides"}) {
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

// The Import section's texts of a resource page, from beside its example: import.sh (the
// command) and import.tf (an import block) for a resource that can be imported, import.md
// (what to do instead) for one that cannot. Each resource says one or the other, and only
// what is true of it.
Status ReadImportTexts(const std::string& type_name, bool importable, const fs::path& folder,
                       PageTexts& texts) {
  const struct {
    const char* file;
    std::string* text;
  } sources[] = {{"import.sh", &texts.import_example},
                 {"import.tf", &texts.import_block_example},
                 {"import.md", &texts.import_note}};
  for (const auto& source : sources) {
    const fs::path path = folder / source.file;
    if (!fs::exists(path)) continue;
    auto read = ReadExample(path);
    if (!read) return std::unexpected(read.error());
    *source.text = std::move(*read);
  }
  const bool shows_import = !texts.import_example.empty() || !texts.import_block_example.empty();
  if (importable && !shows_import) {
    return std::unexpected(Error::New(type_name + " can be imported but " + folder.string() +
                                      " has neither import.sh nor import.tf"));
  }
  if (!importable && (shows_import || texts.import_note.empty())) {
    return std::unexpected(Error::New(type_name + " cannot be imported: " + folder.string() +
                                      " needs import.md saying so, and no import.sh or import.tf"));
  }
  return Ok();
}

Status TypePage(PageKind kind, const std::string& type_name, const tf::Schema& schema,
                bool importable, const std::string& provider_name, const fs::path& examples,
                const fs::path& output) {
  const bool data_source = kind == PageKind::kDataSource;
  const fs::path example_path = examples / (data_source ? "data-sources" : "resources") /
                                type_name / (data_source ? "data-source.tf" : "resource.tf");
  auto example = ReadExample(example_path);
  if (!example) return std::unexpected(example.error());
  PageTexts texts;
  texts.example = std::move(*example);
  if (!data_source) {
    if (auto read = ReadImportTexts(type_name, importable, example_path.parent_path(), texts);
        !read) {
      return read;
    }
  }
  return WritePage(output / (data_source ? "data-sources" : "resources") /
                       (ShortName(type_name, provider_name) + ".md"),
                   RenderPage(kind, type_name, schema, texts));
}

// Every guide under TEMPLATES_DIR/guides, by file name, written to OUTPUT_DIR/guides.
Result<std::vector<Guide>> GuidePages(const fs::path& templates, const fs::path& output) {
  std::error_code error;
  if (!fs::is_directory(templates, error)) {
    return std::unexpected(Error::New("no templates directory " + templates.string()));
  }
  std::vector<fs::path> sources;
  for (const auto& entry : fs::directory_iterator(templates / "guides", error)) {
    if (entry.path().string().ends_with(".md.tmpl")) sources.push_back(entry.path());
  }
  std::ranges::sort(sources);
  const fs::path root = (templates / "..").lexically_normal();
  const GuideFileReader read_file = [&root](const std::string& path) {
    return ReadExample(root / path);
  };
  std::vector<Guide> guides;
  for (const fs::path& source : sources) {
    auto text = ReadExample(source);
    if (!text) return std::unexpected(text.error());
    const std::string file_name = source.filename().string();
    const std::string name = file_name.substr(0, file_name.size() - std::string(".md.tmpl").size());
    auto guide = RenderGuide(name, *text, read_file);
    if (!guide) return std::unexpected(Error::Wrap(source.string(), guide.error()));
    if (auto written = WritePage(output / "guides" / (name + ".md"), guide->markdown); !written) {
      return std::unexpected(written.error());
    }
    guides.push_back(std::move(*guide));
  }
  return guides;
}

Status Generate(const fs::path& examples, const fs::path& output, const fs::path& templates) {
  const std::unique_ptr<tf::Provider> provider = provider::New();
  const std::string provider_name = provider->TypeName();
  RemoveGeneratedPages(output);

  auto guides = GuidePages(templates, output);
  if (!guides) return std::unexpected(guides.error());
  auto provider_example = ReadExample(examples / "provider" / "main.tf");
  if (!provider_example) return std::unexpected(provider_example.error());
  PageTexts provider_texts;
  provider_texts.example = std::move(*provider_example);
  provider_texts.guides = GuideIndex(*guides);
  if (auto written = WritePage(
          output / "index.md",
          RenderPage(PageKind::kProvider, provider_name, provider->GetSchema(), provider_texts));
      !written) {
    return written;
  }
  for (const tf::DataSourceFactory& factory : provider->DataSources()) {
    const auto data_source = factory();
    if (auto written = TypePage(PageKind::kDataSource, data_source->TypeName(provider_name),
                                data_source->GetSchema(), false, provider_name, examples, output);
        !written) {
      return written;
    }
  }
  for (const tf::ResourceFactory& factory : provider->Resources()) {
    const auto resource = factory();
    const bool importable =
        dynamic_cast<const tf::ResourceWithImportState*>(resource.get()) != nullptr;
    if (auto written = TypePage(PageKind::kResource, resource->TypeName(provider_name),
                                resource->GetSchema(), importable, provider_name, examples, output);
        !written) {
      return written;
    }
  }
  return Ok();
}

}  // namespace
}  // namespace vantrel::docgen

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s EXAMPLES_DIR OUTPUT_DIR TEMPLATES_DIR\n",
                 argc > 0 ? argv[0] : "vantrel-docgen");
    return 2;
  }
  if (auto generated = vantrel::docgen::Generate(argv[1], argv[2], argv[3]); !generated) {
    std::fprintf(stderr, "vantrel-docgen: %s\n", generated.error().message().c_str());
    return 1;
  }
  return 0;
}
