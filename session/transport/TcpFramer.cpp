#include "session/transport/TcpFramer.h"

size_t CTcpFramer::DeclaredSize() const {
  if (uFill < 2) return 0;
  return static_cast<size_t>(aBuffer[0]) | static_cast<size_t>(aBuffer[1]) << 8;
}

bool CTcpFramer::ReadInto(const ByteReader& reader, size_t wanted) {
  if (wanted == 0) return true;
  long n = reader.Read(aBuffer + uFill, wanted);
  if (n < 0) return false;
  // A reader never hands back more than asked; the bound keeps a faulty one
  // from running the fill past the buffer.
  uFill += static_cast<size_t>(n) < wanted ? static_cast<size_t>(n) : wanted;
  return true;
}

CTcpFramer::Result CTcpFramer::Receive(const ByteReader& reader) {
  uMessageSize = 0;
  if (uFill < 4 && !ReadInto(reader, 4 - uFill)) return Result::Failed;
  if (uFill < 2) return Result::Pending;
  size_t size = DeclaredSize();
  // Checked as soon as the size is known: a size the buffer cannot hold, or
  // one shorter than the header, means the stream is not ours.
  if (size < NetLimits::kMinMessage || size > NetLimits::kMaxMessage) return Result::Failed;
  if (uFill < size && !ReadInto(reader, size - uFill)) return Result::Failed;
  if (uFill < size) return Result::Pending;
  uFill = 0;
  uMessageSize = size;
  return Result::Message;
}
