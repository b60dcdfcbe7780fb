#pragma once
// The equipment looks a body carries as child nodes (each modelled in the
// frame of the bone it rides, shown or hidden by name), their trail points,
// and the weapons alone as arena pick-ups. Internal to the generator.
#include <string>
#include <vector>

#include "scene/mesh/MeshWriter.h"
#include "tools/gendata/Builder.h"
#include "tools/gendata/FighterRig.h"

namespace gendata {

struct EquipmentNode {
  std::string sName;
  Bone bone;
  void (*pfn)(CMeshBuilder&, const Skeleton&, int variant);
  int iVariant;
};

std::vector<EquipmentNode> EquipmentNodes();
// The pair of trail points along a weapon node's striking part (none for
// other nodes).
void AddTrailMarkers(MeshDescription& desc, const std::string& nodeName);

}  // namespace gendata
