#pragma once
// The effects' side of an effect carrier (CAttachObjectCarrier): filling
// its list from the attach blocks of a mesh instance, and emptying it. The
// carrier itself steps, draws and bounds its effects and answers their
// event channels.
class CAttachObjectCarrier;
class CMeshInstance;

// Every attach block of the instance's mesh in attribute order, then the
// same for each child instance, recursively.
void AddMeshEffects(CAttachObjectCarrier& carrier, CMeshInstance* instance);
// The effects of one attribute of the instance's mesh (a level marker).
void AddEffectsFromAttribute(CAttachObjectCarrier& carrier, CMeshInstance* instance, int attribute);
void DeleteAllEffects(CAttachObjectCarrier& carrier);
