#ifndef VANTREL_CONSOLECLIENT_OBJECTS_MANAGED_SYSTEM_OBJ_H_
#define VANTREL_CONSOLECLIENT_OBJECTS_MANAGED_SYSTEM_OBJ_H_

// A managed system as the object layer hands it out: the last data read from the console,
// its partition objects, and every system operation of the client with the system's name
// filled in.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "consoleclient/firmware/firmware_types.h"
#include "consoleclient/lpar_changes/lpar_create.h"
#include "consoleclient/objects/lpar_obj.h"
#include "consoleclient/readers/attribute_map.h"
#include "consoleclient/session/client.h"
#include "consoleclient/system/managed_system.h"
#include "consoleclient/system/managed_systems.h"

namespace vantrel::console {

class HMC;

// One managed system of a console handle, made on first request by the handle
// (HMC::getOrCreateSystem) and kept by it, under the name it was first asked for, for the
// handle's whole life. References to it and to its partition objects stay valid that long:
// objects are never removed, so a system that left the console keeps its last data.
//
// Thread-safe. Two reader-writer locks: one for the cached data, one for the map of
// partition objects; they are never held together, and no console command runs while
// either is held. Lock order, outermost first: the handle's systems lock; this object's
// data lock or its partition-map lock; a partition object's data lock; its profile lock.
class ManagedSystemObj {
 public:
  // An object with no data but its name; getOrCreateSystem makes them.
  ManagedSystemObj(HMC& hmc, Client& client, std::string name);
  ManagedSystemObj(const ManagedSystemObj&) = delete;
  ManagedSystemObj& operator=(const ManagedSystemObj&) = delete;

  // The cached values, each read under the data lock. Empty until the object is refreshed
  // or updated from a listing.
  [[nodiscard]] std::string Name() const;
  [[nodiscard]] std::string MTMS() const;
  [[nodiscard]] std::string MachineType() const;
  [[nodiscard]] std::string Model() const;
  [[nodiscard]] std::string SerialNumber() const;
  [[nodiscard]] std::string State() const;
  [[nodiscard]] std::string RMCState() const;
  [[nodiscard]] std::string RMCIPAddress() const;
  [[nodiscard]] std::string IPAddress() const;
  [[nodiscard]] std::string PrimaryIPAddress() const;
  [[nodiscard]] std::string SecondaryIPAddress() const;
  [[nodiscard]] std::string ServicePartition() const;
  // When the data was last filled from the console (the Env's wall clock); a
  // default-constructed time point before that and after ClearCache. Nothing consults it.
  [[nodiscard]] std::chrono::system_clock::time_point LastRefresh() const;

  // The console handle that made the object and the client it shares.
  [[nodiscard]] HMC& GetHMC() const { return hmc_; }
  [[nodiscard]] Client& GetClient() const { return client_; }

  // Questions about the cached data: exact, case-sensitive comparisons with the console's
  // words.
  [[nodiscard]] bool IsOperating() const;   // state "Operating"
  [[nodiscard]] bool IsStandby() const;     // state "Standby"
  [[nodiscard]] bool IsPoweredOff() const;  // state "Power Off" or "No Power"
  [[nodiscard]] bool IsRMCActive() const;   // RMC state "active"

  // Reads the system (GetManagedSystem) by the object's name and stores what the console
  // printed. A failure returns the query's error and leaves the data as it was.
  [[nodiscard]] Status Refresh();
  // Reads only the state word (GetManagedSystemState) and stores it.
  [[nodiscard]] Status RefreshState();
  // Forgets when the data was read, then clears the cache of every partition object; all
  // data stays readable.
  void ClearCache();
  // Stores a record's values, empty ones included (SystemType is not kept), and the time.
  // A listing's record (HMC::Systems) carries fewer values than a single read, so values
  // such as the service partition that an earlier Refresh filled become empty.
  void updateFrom(const ManagedSystem& record);

  // The system's partitions (ListLPARs), each as its object updated from the listing, in the
  // console's order. A listing error is returned unchanged.
  [[nodiscard]] Result<std::vector<LPARObj*>> LPARs();
  // The partition object for `name`, refreshed; on error the refresh's error (the object
  // stays, with the data it had).
  [[nodiscard]] Result<LPARObj*> LPAR(std::string_view name);
  // The partition with ID `id` (GetLPARByID) as the object for the name the console gave,
  // updated from that read.
  [[nodiscard]] Result<LPARObj*> LPARByID(std::int64_t id);
  // How many partitions ListLPARs returns.
  [[nodiscard]] Result<std::int64_t> LPARCount() const;
  // LPARs, keeping in order the objects whose IsRunning holds.
  [[nodiscard]] Result<std::vector<LPARObj*>> RunningLPARs();
  // Creates the partition (the client's CreateLPAR with `config` unchanged), then returns
  // LPAR(config.Name); on failure the creation's error.
  [[nodiscard]] Result<LPARObj*> CreateLPAR(const CreateLPARConfig& config);
  // The partition object stored under `name`, or a new one with no data stored under it;
  // reads nothing from the console. Never fails.
  [[nodiscard]] LPARObj& getOrCreateLPAR(std::string_view name);

  // "ManagedSystem[<name> (<MTMS>) - <state>]".
  [[nodiscard]] std::string String() const;

  // The operations below forward to the client operation named beside each with the
  // system's current name first, and return its result unchanged.

  [[nodiscard]] Status PowerOn() const;            // PowerOnSystem
  [[nodiscard]] Status PowerOnToStandby() const;   // PowerOnSystemToStandby
  [[nodiscard]] Status PowerOff() const;           // PowerOffSystem
  [[nodiscard]] Status PowerOffImmediate() const;  // PowerOffSystemImmediate
  [[nodiscard]] Status Restart() const;            // RestartSystem
  [[nodiscard]] Status Rebuild() const;            // RebuildManagedSystem

  [[nodiscard]] Result<AttributeMap> ProcessorInfo() const;             // GetSystemProcessorInfo
  [[nodiscard]] Result<AttributeMap> MemoryInfo() const;                // GetSystemMemoryInfo
  [[nodiscard]] Result<std::vector<IOSlot>> IOSlots() const;            // GetSystemIOSlots
  [[nodiscard]] Result<std::vector<IOAdapterInfo>> IOAdapters() const;  // ListIOAdapters
  [[nodiscard]] Result<AttributeMap> VirtualIOInfo() const;             // GetSystemVirtualIOInfo

  // GetVirtualSwitches, CreateVirtualSwitch, DeleteVirtualSwitch.
  [[nodiscard]] Result<std::vector<VirtualSwitch>> VirtualSwitches() const;
  [[nodiscard]] Status CreateVirtualSwitch(std::string_view switch_name) const;
  [[nodiscard]] Status DeleteVirtualSwitch(std::string_view switch_name) const;

  // ValidateManagedSystemConnection.
  [[nodiscard]] Result<ManagedSystemConnection> ValidateConnection() const;

  // GetSystemFirmwareLevel, GenerateFirmwareReport (on the handle's clock),
  // GetAllMicrocodeLevels, GetSystemVPD, GetIOAdapterVPD.
  [[nodiscard]] Result<console::FirmwareLevel> FirmwareLevel() const;
  [[nodiscard]] Result<console::FirmwareReport> FirmwareReport() const;
  [[nodiscard]] Result<std::vector<AttributeMap>> MicrocodeLevels() const;
  [[nodiscard]] Result<AttributeMap> VPD() const;
  [[nodiscard]] Result<std::vector<AttributeMap>> IOAdapterVPD() const;

  [[nodiscard]] Result<AttributeMap> MobilityInfo() const;  // GetSystemMobilityInfo
  // ListMobileCapableLPARs.
  [[nodiscard]] Result<std::vector<std::string>> MobileCapableLPARs() const;

  // Runs `command` as it is (Client::Run); no name is added.
  [[nodiscard]] Result<std::string> Run(std::string_view command) const;

 private:
  // The partition objects for `records`, each updated from its record, in order.
  [[nodiscard]] std::vector<LPARObj*> objectsFor(const std::vector<console::LPAR>& records);

  HMC& hmc_;
  Client& client_;

  mutable std::shared_mutex dataMutex_;  // guards every field below up to lparsMutex_
  std::string name_;
  std::string mtms_;
  std::string machineType_;
  std::string model_;
  std::string serialNumber_;
  std::string state_;
  std::string rmcState_;
  std::string rmcIPAddr_;
  std::string ipAddress_;
  std::string primaryIPAddress_;
  std::string secondaryIPAddress_;
  std::string servicePartition_;
  std::chrono::system_clock::time_point lastRefresh_;

  mutable std::shared_mutex lparsMutex_;  // guards lpars_
  // Keyed by the name each object was first asked for; a renamed partition keeps its key.
  std::map<std::string, std::unique_ptr<LPARObj>, std::less<>> lpars_;
};

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_OBJECTS_MANAGED_SYSTEM_OBJ_H_
