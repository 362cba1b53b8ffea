#ifndef VANTREL_TFPLUGIN_FRAMEWORK_DIAGNOSTICS_H_
#define VANTREL_TFPLUGIN_FRAMEWORK_DIAGNOSTICS_H_

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "tfplugin/values/attribute_path.h"

namespace vantrel::tf {

// How bad a diagnostic is; Terraform stops the operation on any error.
enum class Severity : std::uint8_t { kError, kWarning };

// One message for the user: Terraform prints the summary as the headline and the detail below
// it, and points at the attribute in the configuration when a path is set.
struct Diagnostic {
  Severity severity = Severity::kError;
  std::string summary;
  std::string detail;
  std::optional<AttributePath> path;

  friend bool operator==(const Diagnostic&, const Diagnostic&) = default;
};

// Writes "error: summary: detail [at path]", for test failure messages.
std::ostream& operator<<(std::ostream& out, const Diagnostic& diagnostic);

// The diagnostics of one request, in the order they were added.
//
// As in terraform-plugin-framework, adding a diagnostic equal to one already present does
// nothing, so the same problem reached along two routes is reported once.
class Diagnostics {
 public:
  // Adds a diagnostic that concerns the whole block.
  void AddError(std::string summary, std::string detail);
  void AddWarning(std::string summary, std::string detail);
  // Adds a diagnostic that points at one attribute.
  void AddAttributeError(AttributePath path, std::string summary, std::string detail);
  void AddAttributeWarning(AttributePath path, std::string summary, std::string detail);
  // Adds one diagnostic as it is.
  void Add(Diagnostic diagnostic);
  // Adds every diagnostic of `other`, in order.
  void Append(const Diagnostics& other);

  // True when at least one diagnostic is an error.
  [[nodiscard]] bool HasError() const;
  [[nodiscard]] bool empty() const { return items_.empty(); }
  [[nodiscard]] std::size_t size() const { return items_.size(); }
  [[nodiscard]] const Diagnostic& operator[](std::size_t i) const { return items_[i]; }
  [[nodiscard]] auto begin() const { return items_.begin(); }
  [[nodiscard]] auto end() const { return items_.end(); }

  friend bool operator==(const Diagnostics&, const Diagnostics&) = default;

 private:
  std::vector<Diagnostic> items_;
};

// Writes one diagnostic per line, for test failure messages.
std::ostream& operator<<(std::ostream& out, const Diagnostics& diagnostics);

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_FRAMEWORK_DIAGNOSTICS_H_
