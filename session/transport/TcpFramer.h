#pragma once
// Cuts the TCP byte stream into messages by their own size field. It holds
// at most one message; each Receive makes at most two reads, the first never
// past the end of the shortest message, so a read never takes bytes of the
// next message.
#include <cstddef>
#include <cstdint>

#include "session/transport/NetLimits.h"

// Reads up to length bytes: answers the count read (0 when nothing is
// waiting) or -1 when the stream has failed.
struct ByteReader {
  long (*pfnRead)(void* context, uint8_t* buffer, size_t length) = nullptr;
  void* pContext = nullptr;
  long Read(uint8_t* buffer, size_t length) const { return pfnRead(pContext, buffer, length); }
};

class CTcpFramer {
public:
  enum class Result { Pending, Message, Failed };

  // Message: Message() holds it until the next call. Failed: the stream
  // broke or announced a size outside 7..2048; nothing more can be framed.
  Result Receive(const ByteReader& reader);
  const uint8_t* Message() const { return aBuffer; }
  size_t MessageSize() const { return uMessageSize; }
  size_t Fill() const { return uFill; }
  void Reset() { uFill = 0; uMessageSize = 0; }

private:
  // The size field once both of its bytes are in, 0 before.
  size_t DeclaredSize() const;
  bool ReadInto(const ByteReader& reader, size_t wanted);

  uint8_t aBuffer[NetLimits::kMaxMessage];
  size_t uFill = 0;
  size_t uMessageSize = 0;
};
