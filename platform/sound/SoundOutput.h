#pragma once
// Outputs that pull the mix from their own thread.
#include <memory>

namespace plat {

class CSoundMixer;

class ISoundOutput {
public:
  virtual ~ISoundOutput() = default;
};

// Null when the system device cannot be opened.
std::unique_ptr<ISoundOutput> OpenSdlOutput(std::shared_ptr<CSoundMixer> mixer);
std::unique_ptr<ISoundOutput> OpenNullOutput(std::shared_ptr<CSoundMixer> mixer);

}  // namespace plat
