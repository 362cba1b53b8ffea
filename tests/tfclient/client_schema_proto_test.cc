/*
 * Tests FromProto in two ways. One schema mixes a computed string, an optional sensitive map and a
 * set-nested attribute holding a required write-only number; its implied type and flags are
 * compared with the expected ones. Then a table of malformed schemas, each built by a small
 * function, must fail with a message containing a given substring. Type strings are written as the
 * JSON the protocol carries, e.g. R"("string")" for a primitive.
 */
#include "tfclient/client_schema_proto.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "proto/tfplugin6.pb.h"
#include "tfplugin/values/type.h"

namespace vantrel::tfclient {
namespace {

using ::testing::HasSubstr;

// Returns the attribute so callers can set its flags. The type JSON is stored verbatim, which lets
// a test pass deliberately invalid JSON.
tfplugin6::Schema::Attribute* AddAttribute(tfplugin6::Schema::Block& block, const std::string& name,
                                           const std::string& type_json) {
  tfplugin6::Schema::Attribute* attribute = block.add_attributes();
  attribute->set_name(name);
  attribute->set_type(type_json);
  return attribute;
}

TEST(ClientSchemaProtoTest, ReadsPlainAndNestedAttributes) {
  tfplugin6::Schema proto;
  proto.set_version(3);
  tfplugin6::Schema::Block& block = *proto.mutable_block();
  AddAttribute(block, "id", R"("string")")->set_computed(true);
  tfplugin6::Schema::Attribute* tags = AddAttribute(block, "tags", R"(["map","string"])");
  tags->set_optional(true);
  tags->set_sensitive(true);
  // Built by hand rather than with AddAttribute so that it has no type and takes the nested_type
  // path.
  tfplugin6::Schema::Attribute* vios = block.add_attributes();
  vios->set_name("vios");
  vios->set_optional(true);
  vios->mutable_nested_type()->set_nesting(tfplugin6::Schema::Object::SET);
  tfplugin6::Schema::Attribute* slot = vios->mutable_nested_type()->add_attributes();
  slot->set_name("slot");
  slot->set_type(R"("number")");
  slot->set_required(true);
  slot->set_write_only(true);

  const Result<ClientSchema> schema = FromProto(proto);
  ASSERT_TRUE(schema.has_value()) << schema.error().message();
  EXPECT_EQ(schema->version, 3);
  // The flags do not change the implied type. The set-nested "vios" becomes a set of objects, and
  // the object keys follow the attribute names.
  EXPECT_EQ(schema->ImpliedType(),
            tf::ParseTypeJson(R"(["object",{"id":"string","tags":["map","string"],)"
                              R"("vios":["set",["object",{"slot":"number"}]]}])")
                .value());
  ASSERT_NE(schema->Find("tags"), nullptr);
  // The mode and sensitive flags must survive the conversion unchanged.
  EXPECT_TRUE(schema->Find("tags")->optional && schema->Find("tags")->sensitive);
  EXPECT_TRUE(schema->Find("id")->computed && !schema->Find("id")->optional);
  const ClientAttribute* nested_slot = schema->Find("vios")->nested->Find("slot");
  ASSERT_NE(nested_slot, nullptr);
  // Flags on a nested attribute must survive the recursion, including write_only.
  EXPECT_TRUE(nested_slot->required && nested_slot->write_only);
}

TEST(ClientSchemaProtoTest, RefusesWhatTheChecksCannotModel) {
  // Each case builds its own malformed schema through a captureless lambda, which converts to the
  // plain function pointer `build`.
  const struct {
    const char* name;
    void (*build)(tfplugin6::Schema&);
    const char* want;
  } cases[] = {
      {"no block", [](tfplugin6::Schema&) {}, "schema has no block"},
      {"a nested block",
       [](tfplugin6::Schema& s) { s.mutable_block()->add_block_types()->set_type_name("disk"); },
       R"(nested block "disk" is not supported)"},
      {"neither type nor nested type",
       [](tfplugin6::Schema& s) { s.mutable_block()->add_attributes()->set_name("a"); },
       "attribute a: neither type nor nested_type is set"},
      {"both type and nested type",
       [](tfplugin6::Schema& s) {
         // The type is set and a nested_type is added as well, so both are present at once.
         tfplugin6::Schema::Attribute* a = AddAttribute(*s.mutable_block(), "a", R"("string")");
         a->mutable_nested_type()->set_nesting(tfplugin6::Schema::Object::LIST);
       },
       "attribute a: both type and nested_type are set"},
      {"bad type JSON",
       [](tfplugin6::Schema& s) { AddAttribute(*s.mutable_block(), "a", "string"); },
       "attribute a: invalid type JSON"},
      {"no nesting mode",
       [](tfplugin6::Schema& s) {
         tfplugin6::Schema::Attribute* a = s.mutable_block()->add_attributes();
         a->set_name("outer");
         // Calling mutable_nested_type creates the nested object with nesting left at 0, which
         // NestingFromProto rejects.
         a->mutable_nested_type();
       },
       "attribute outer: invalid nesting mode 0"},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh message so that nothing carries over from the previous builder.
    tfplugin6::Schema proto;
    c.build(proto);
    const Result<ClientSchema> schema = FromProto(proto);
    ASSERT_FALSE(schema.has_value()) << c.name;
    // A substring match is used because wrapped and parser errors can carry more text around the
    // expected part.
    EXPECT_THAT(schema.error().message(), HasSubstr(c.want)) << c.name;
  }
}

}  // namespace
}  // namespace vantrel::tfclient
