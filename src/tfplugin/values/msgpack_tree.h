#ifndef VANTREL_TFPLUGIN_VALUES_MSGPACK_TREE_H_
#define VANTREL_TFPLUGIN_VALUES_MSGPACK_TREE_H_

// MessagePack bytes read into a plain tree, before any Terraform type is applied.
//
// msgpack-cxx's own object builder allocates an array's declared length up front, so five
// hostile bytes could ask for gigabytes. We drive its parser with our own visitor instead:
// containers grow only as their items actually arrive, nesting is capped, and strings
// point into the input rather than being copied.

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/error.h"

namespace vantrel::tf::detail {

// One MessagePack item. `bytes` points into the parsed input, which must outlive the tree.
struct MsgpackNode {
  enum class Kind : std::uint8_t {
    kNil, kBool, kUnsigned, kSigned, kFloat32, kFloat64, kString, kBinary, kExtension, kArray, kMap
  };

  Kind kind = Kind::kNil;
  bool boolean = false;
  std::uint64_t unsigned_value = 0;
  std::int64_t signed_value = 0;
  double float_value = 0;
  // The payload of a string, binary or extension.
  std::string_view bytes;
  // Array items in order, or map entries as key, value, key, value...
  std::vector<MsgpackNode> children;
};

// Parses exactly one MessagePack item that spans all of `bytes`. Truncated input, trailing
// bytes, the reserved byte 0xc1 and arrays or maps nested deeper than `max_depth` are errors.
[[nodiscard]] Result<MsgpackNode> ParseMsgpack(std::string_view bytes, int max_depth);

}  // namespace vantrel::tf::detail

#endif  // VANTREL_TFPLUGIN_VALUES_MSGPACK_TREE_H_
