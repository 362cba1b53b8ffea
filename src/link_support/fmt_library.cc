// fmt's compiled part, built with the project: Debian ships fmt as a shared library only, which
// a static executable cannot link, and fmt's header-only mode would compile all of this again
// in every file that formats. Including format-inl.h once defines fmt's non-template functions;
// the templates format.h declares `extern template` are instantiated here.

#include <fmt/format-inl.h>

FMT_BEGIN_NAMESPACE
namespace detail {

template auto thousands_sep_impl<char>(locale_ref) -> thousands_sep_result<char>;
template auto thousands_sep_impl<wchar_t>(locale_ref) -> thousands_sep_result<wchar_t>;
template auto decimal_point_impl<char>(locale_ref) -> char;
template auto decimal_point_impl<wchar_t>(locale_ref) -> wchar_t;

}  // namespace detail
FMT_END_NAMESPACE
