#pragma once
// The composition of the program: the one place that knows every layer and
// ties each lower layer's service interfaces to the higher layers that
// provide them. Called by the start-up before anything else is made.
void InstallServices();
// Attach effects find script triggers by id; the session's running step
// evaluates them; structures and static attachments make their attach
// effects. Part of InstallServices.
void InstallScriptTriggers();

class CVisibilityOccluderFaces;
// The terrain polygons' faces for the offline visibility computation.
CVisibilityOccluderFaces& GetTerrainOccluderFaces();
