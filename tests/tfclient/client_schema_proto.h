#ifndef VANTREL_TESTS_TFCLIENT_CLIENT_SCHEMA_PROTO_H_
#define VANTREL_TESTS_TFCLIENT_CLIENT_SCHEMA_PROTO_H_

// Reading a schema from a GetProviderSchema response, as Terraform converts it.

#include "common/error.h"
#include "tfclient/client_schema.h"

namespace tfplugin6 {
class Schema;
}  // namespace tfplugin6

namespace vantrel::tfclient {

// The schema Terraform would build from `schema`. Refused: a schema without its block,
// nested blocks (our provider declares none and the checks do not model them), an attribute
// with both or neither of type and nested_type, type JSON that does not parse (which would
// crash Terraform) and an invalid nesting mode.
[[nodiscard]] Result<ClientSchema> FromProto(const tfplugin6::Schema& schema);

}  // namespace vantrel::tfclient

#endif  // VANTREL_TESTS_TFCLIENT_CLIENT_SCHEMA_PROTO_H_
