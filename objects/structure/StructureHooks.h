#pragma once
// What structures and static attachments ask of the effects layer, which
// lies above them: making the attach effects of a mesh instance. Filled in
// at start-up; without it no effect is made.
class CAttachObjectCarrier;
class CMeshInstance;

struct StructureHooks {
  // Every attach-effect attribute of the instance.
  void (*pfnAddMeshEffects)(CAttachObjectCarrier& carrier, CMeshInstance* instance) = nullptr;
  // The effects of one attribute (a static attachment's record).
  void (*pfnAddEffectsFromAttribute)(CAttachObjectCarrier& carrier, CMeshInstance* instance, int attribute) = nullptr;
};

void SetStructureHooks(const StructureHooks& hooks);
const StructureHooks& GetStructureHooks();
