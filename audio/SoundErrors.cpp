/*
 * Maps sound result codes to fixed English sentences for the log. The texts are string literals,
 * so callers never free them, and each ends in a newline, so a log format that ends in %s needs
 * none of its own.
 */
#include "audio/SoundErrors.h"

const char* GetSoundErrorText(plat::SoundResult code) {
  // Codes starting 0x8000 or 0x8007 are general COM results; those starting 0x8878 are
  // DirectSound's own, with the number in the low half: 0x88780096 is number 0x96, or 150.
  switch (code) {
    case 0: return " The request completed successfully. \n";
    case 0x80004001: return " The function called is not supported at this time. \n";
    case 0x80004002: return " The requested COM interface is not available. \n";
    case 0x80004005: return " An undetermined error occurred inside the DirectSound subsystem. \n";
    case 0x80040110: return " The object does not support aggregation. \n";
    case 0x8007000E:
      return " The DirectSound subsystem could not allocate sufficient memory to complete the caller's request. \n";
    case 0x80070057: return " An invalid parameter was passed to the returning function. \n";
    case 0x8878000A:
      return " The request failed because resources, such as a priority level, were already in use by another "
             "caller. \n";
    case 0x8878001E: return " The buffer control (volume, pan, and so on) requested by the caller is not available. \n";
    case 0x88780032: return " This function is not valid for the current state of this object. \n";
    case 0x88780046: return " The caller does not have the priority level required for the function to succeed. \n";
    case 0x88780064: return " The specified wave format is not supported. \n";
    case 0x88780078: return " No sound driver is available for use. \n";
    case 0x88780082: return " The object is already initialized. \n";
    case 0x88780096: return " The buffer memory has been lost and must be restored. \n";
    case 0x887800A0:
      return " Another application has a higher priority level, preventing this call from succeeding \n";
    case 0x887800AA:
      return " The IDirectSound::Initialize method has not been called or has not been called successfully before "
             "other methods were called. \n";
    // Any code not listed lands here too, so this text in a log does not prove that the call
    // succeeded.
    default: return " No error found.\n";
  }
}
