/*
 * Gives each test a ProviderCore over a TestProvider that shares its FakeCloud with the fixture,
 * plus helpers that turn models into DynamicValues and back, so every request and response goes
 * through the same encoding the core sees. Plan builds the request Terraform sends: the prior
 * state, or a null machine for a create, then the proposed state from ProposedMachine, then the
 * config. Apply runs Plan and feeds the planned state and private data to ApplyResourceChange,
 * returning the decoded new state. Failures are non-fatal EXPECTs, so a test keeps running and
 * still gets a value back.
 */
#ifndef VANTREL_TFPLUGIN_FRAMEWORK_PROVIDER_CORE_TEST_SUPPORT_H_
#define VANTREL_TFPLUGIN_FRAMEWORK_PROVIDER_CORE_TEST_SUPPORT_H_

// A ProviderCore serving the test provider, and the round trips of Terraform's workflows
// through it, everything passing through msgpack as it does on the wire.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tfplugin/framework/dynamic_value.h"
#include "tfplugin/framework/provider_core.h"
#include "tfplugin/framework/test_resources.h"

namespace vantrel::tf::testing {

class CoreTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeCloud> cloud_ = std::make_shared<FakeCloud>();
  // cloud_ is declared before core_, so it is initialised first and the provider gets the same
  // pointer the test inspects.
  ProviderCore core_{std::make_unique<TestProvider>(cloud_)};

  static Type MachineType() { return MachineSchema().ObjectType(); }
  static DynamicValue Wire(const Value& value) { return EncodeDynamicValue(value); }
  static DynamicValue Wire(const MachineModel& machine) {
    return Wire(MachineSchema().Encode(machine));
  }
  static DynamicValue NullMachine() { return Wire(Value::Null(MachineType())); }
  static Value Unwire(const DynamicValue& value, const Type& type) {
    auto decoded = DecodeDynamicValue(value, type);
    EXPECT_TRUE(decoded.has_value()) << decoded.error().message();
    // On a decode failure the expectation records it and a null of `type` is returned, so callers
    // never deal with an error value.
    return decoded ? *decoded : Value::Null(type);
  }
  static MachineModel UnwireMachine(const DynamicValue& value) {
    return MachineSchema().Decode(Unwire(value, MachineType())).value();
  }

  // Configures the provider with `endpoint`; returns the diagnostics.
  Diagnostics Configure(const std::string& endpoint = "https://cloud") {
    // The token goes out as a typed null, the way an unset optional attribute arrives.
    const Value config = Value::Object(
        {{"endpoint", Value::String(endpoint)}, {"token", Value::Null(Type::String())}});
    return core_.ConfigureProvider({"1.15.9", Wire(config)}).diagnostics;
  }

  // Plans `config` against `prior` (nullopt: a create) as Terraform would.
  PlanResourceChangeResponse Plan(const MachineModel& config,
                                  const std::optional<MachineModel>& prior,
                                  const std::string& prior_private = "") const {
    // prior_private defaults to empty, which is the private state of an object with no stored
    // private data.
    return core_.PlanResourceChange({"test_machine", prior ? Wire(*prior) : NullMachine(),
                                     Wire(ProposedMachine(config, prior)), Wire(config),
                                     prior_private});
  }

  // Plans and applies `config`; the state Terraform would store.
  MachineModel Apply(const MachineModel& config, const std::optional<MachineModel>& prior) const {
    const auto plan = Plan(config, prior);
    EXPECT_FALSE(plan.diagnostics.HasError()) << plan.diagnostics;
    // The plan's planned state and private data pass through unchanged, and the prior is the same
    // one given to Plan, as between Terraform's plan and apply.
    const auto applied =
        core_.ApplyResourceChange({"test_machine", prior ? Wire(*prior) : NullMachine(),
                                   plan.planned_state, Wire(config), plan.planned_private});
    EXPECT_FALSE(applied.diagnostics.HasError()) << applied.diagnostics;
    return UnwireMachine(applied.new_state);
  }

  static MachineModel WebConfig() {
    MachineModel machine;
    machine.Name = String::Known("web");
    machine.Disks = NestedList<DiskModel>::Known({DiskModel{String::Known("d1"), {}, {}}});
    return machine;
  }
};

}  // namespace vantrel::tf::testing

#endif  // VANTREL_TFPLUGIN_FRAMEWORK_PROVIDER_CORE_TEST_SUPPORT_H_
