/*
 * Keeps diagnostics as an ordered vector with duplicate suppression. Every Add* helper builds a
 * Diagnostic and passes it to Add, which drops any diagnostic equal in all four fields to one
 * already held. Append also goes through Add, so merging keeps the receiver's order and skips
 * repeats. The stream operators format diagnostics for test messages.
 */
#include "tfplugin/framework/diagnostics.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace vantrel::tf {

void Diagnostics::AddError(std::string summary, std::string detail) {
  Add({Severity::kError, std::move(summary), std::move(detail), std::nullopt});
}

void Diagnostics::AddWarning(std::string summary, std::string detail) {
  Add({Severity::kWarning, std::move(summary), std::move(detail), std::nullopt});
}

void Diagnostics::AddAttributeError(AttributePath path, std::string summary, std::string detail) {
  Add({Severity::kError, std::move(summary), std::move(detail), std::move(path)});
}

void Diagnostics::AddAttributeWarning(AttributePath path, std::string summary, std::string detail) {
  Add({Severity::kWarning, std::move(summary), std::move(detail), std::move(path)});
}

void Diagnostics::Add(Diagnostic diagnostic) {
  // Linear search, so adding n diagnostics costs up to O(n²) comparisons. Equality includes the
  // path, so the same text with and without a path is kept as two entries.
  if (std::find(items_.begin(), items_.end(), diagnostic) != items_.end()) return;
  items_.push_back(std::move(diagnostic));
}

void Diagnostics::Append(const Diagnostics& other) {
  for (const Diagnostic& diagnostic : other) Add(diagnostic);
}

bool Diagnostics::HasError() const {
  return std::any_of(items_.begin(), items_.end(),
                     [](const Diagnostic& d) { return d.severity == Severity::kError; });
}

std::ostream& operator<<(std::ostream& out, const Diagnostic& diagnostic) {
  out << (diagnostic.severity == Severity::kError ? "error: " : "warning: ") << diagnostic.summary
      << ": " << diagnostic.detail;
  // A diagnostic about the whole block prints without the bracketed path.
  if (diagnostic.path) out << " [at " << diagnostic.path->ToString() << "]";
  return out;
}

std::ostream& operator<<(std::ostream& out, const Diagnostics& diagnostics) {
  for (const Diagnostic& diagnostic : diagnostics) out << diagnostic << "\n";
  return out;
}

}  // namespace vantrel::tf
