/*
 * Turns a MessagePack byte string into a MsgpackNode tree by handing a TreeBuilder visitor to
 * msgpack::parse, which calls its visit and start/end callbacks in document order. TreeBuilder
 * keeps the root node and a stack of pointers to the containers still open. Each new item is
 * appended to the innermost open container, or becomes the root when none is open. Opening a
 * container past max_depth, or a parse error, records a message and stops the parse. ParseMsgpack
 * turns that message, a thrown exception or leftover bytes into an error result.
 */
#include "tfplugin/values/msgpack_tree.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include <msgpack.hpp>

namespace vantrel::tf::detail {
namespace {

// Containers reserve at most this many slots from their declared length; the rest grow as
// items arrive, so a lying length costs nothing.
constexpr std::uint32_t kMaxReserve = 64;

// A msgpack-cxx parse visitor (see msgpack/v2/null_visitor.hpp) that builds a MsgpackNode
// tree. Returning false from a callback stops the parse.
class TreeBuilder {
 public:
  explicit TreeBuilder(int max_depth) : max_depth_(max_depth) {}

  bool visit_nil() { return Add(Leaf(MsgpackNode::Kind::kNil)) != nullptr; }

  bool visit_boolean(bool value) {
    MsgpackNode node = Leaf(MsgpackNode::Kind::kBool);
    node.boolean = value;
    return Add(std::move(node)) != nullptr;
  }

  bool visit_positive_integer(std::uint64_t value) {
    MsgpackNode node = Leaf(MsgpackNode::Kind::kUnsigned);
    node.unsigned_value = value;
    return Add(std::move(node)) != nullptr;
  }

  bool visit_negative_integer(std::int64_t value) {
    MsgpackNode node = Leaf(MsgpackNode::Kind::kSigned);
    node.signed_value = value;
    return Add(std::move(node)) != nullptr;
  }

  bool visit_float32(float value) {
    MsgpackNode node = Leaf(MsgpackNode::Kind::kFloat32);
    // The value is widened to double, which holds every float exactly; the kind still records that
    // it arrived as a 32-bit float.
    node.float_value = static_cast<double>(value);
    return Add(std::move(node)) != nullptr;
  }

  bool visit_float64(double value) {
    MsgpackNode node = Leaf(MsgpackNode::Kind::kFloat64);
    node.float_value = value;
    return Add(std::move(node)) != nullptr;
  }

  bool visit_str(const char* data, std::uint32_t size) {
    return AddBytes(MsgpackNode::Kind::kString, data, size);
  }

  bool visit_bin(const char* data, std::uint32_t size) {
    return AddBytes(MsgpackNode::Kind::kBinary, data, size);
  }

  bool visit_ext(const char* data, std::uint32_t size) {
    return AddBytes(MsgpackNode::Kind::kExtension, data, size);
  }

  bool start_array(std::uint32_t count) { return Open(MsgpackNode::Kind::kArray, count); }
  bool start_array_item() { return true; }
  bool end_array_item() { return true; }
  bool end_array() { return Close(); }

  bool start_map(std::uint32_t count) { return Open(MsgpackNode::Kind::kMap, count); }
  bool start_map_key() { return true; }
  bool end_map_key() { return true; }
  bool start_map_value() { return true; }
  bool end_map_value() { return true; }
  bool end_map() { return Close(); }

  // Overwrites any earlier message, so the offending byte's offset is what gets reported.
  void parse_error(std::size_t /*parsed_offset*/, std::size_t error_offset) {
    error_ = "invalid msgpack byte at offset " + std::to_string(error_offset);
  }

  void insufficient_bytes(std::size_t /*parsed_offset*/, std::size_t /*error_offset*/) {
    // Only fills in a message when none was recorded before.
    if (error_.empty()) error_ = "msgpack data ends before the value is complete";
  }

  // Strings point into the input, which the caller keeps alive.
  bool referenced() const { return false; }
  // The parser's referenced flag is ignored: string, binary and extension nodes are views into the
  // input regardless.
  void set_referenced(bool /*referenced*/) {}

  const std::string& error() const { return error_; }
  MsgpackNode& root() { return root_; }

 private:
  static MsgpackNode Leaf(MsgpackNode::Kind kind) {
    MsgpackNode node;
    node.kind = kind;
    return node;
  }

  bool AddBytes(MsgpackNode::Kind kind, const char* data, std::uint32_t size) {
    MsgpackNode node = Leaf(kind);
    // A view, not a copy: the node's bytes stay valid only while the input passed to ParseMsgpack
    // does.
    node.bytes = std::string_view(data, size);
    return Add(std::move(node)) != nullptr;
  }

  // Places a finished or newly opened node; returns where it now lives.
  MsgpackNode* Add(MsgpackNode node) {
    if (open_.empty()) {
      root_ = std::move(node);
      return &root_;
    }
    // Safe to keep pointers to open containers: a container's vector only grows while it
    // is the innermost open one.
    auto& siblings = open_.back()->children;
    siblings.push_back(std::move(node));
    return &siblings.back();
  }

  bool Open(MsgpackNode::Kind kind, std::uint32_t count) {
    // open_ holds one entry per unfinished container, so with max_depth 1 a top-level array opens
    // (size 0) but an array inside it fails (size 1); scalars never count toward depth.
    if (static_cast<int>(open_.size()) >= max_depth_) {
      error_ = "msgpack value nested deeper than " + std::to_string(max_depth_) + " levels";
      return false;
    }
    MsgpackNode node = Leaf(kind);
    // A declared count of four billion still reserves only 64 slots; items past that reallocate
    // the vector as they arrive.
    node.children.reserve(std::min(count, kMaxReserve));
    // The opened container becomes the innermost one, so the items that follow are appended to its
    // children until the matching Close.
    open_.push_back(Add(std::move(node)));
    return true;
  }

  bool Close() {
    // Pops the innermost container, so later items go to its parent or, at top level, the tree is
    // finished.
    open_.pop_back();
    return true;
  }

  int max_depth_;
  MsgpackNode root_;
  std::vector<MsgpackNode*> open_;
  std::string error_;
};

}  // namespace

Result<MsgpackNode> ParseMsgpack(std::string_view bytes, int max_depth) {
  if (bytes.empty()) return std::unexpected(Error::New("no msgpack data"));
  TreeBuilder builder(max_depth);
  std::size_t offset = 0;
  bool parsed = false;
  try {
    // parse reads the first complete item, advances offset past it, and returns false when the
    // data is invalid or truncated or a callback returns false.
    parsed = msgpack::parse(bytes.data(), bytes.size(), offset, builder);
  } catch (const std::exception& e) {
    return std::unexpected(Error::New(std::string("msgpack parse failed: ") + e.what()));
  }
  // A stop without a recorded message gets a generic one.
  if (!parsed) {
    return std::unexpected(
        Error::New(builder.error().empty() ? "invalid msgpack data" : builder.error()));
  }
  // Input holding two items back to back parses only the first, leaving offset short of the size.
  if (offset != bytes.size()) {
    return std::unexpected(Error::New("unexpected bytes after the msgpack value at offset " +
                                      std::to_string(offset)));
  }
  return std::move(builder.root());
}

}  // namespace vantrel::tf::detail
