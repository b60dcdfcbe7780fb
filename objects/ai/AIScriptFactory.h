#pragma once
// Behaviour scripts made from definition text: a key, an equals sign, a
// type word and a brace block of "name = value" parameters, as in
//   AI = Patrol { pathID = 3 detectAction = Attack { numAttacks = 3 } }
// Keys and type words are compared without case; "//" starts a comment.
// The script types are registered by explicit calls at start-up by the
// layers that build them; the word "NULL" always means no script.
#include <memory>

class CAIActionScript;

using AIScriptCreateFn = CAIActionScript* (*)();

// The word as given names the type in the log line "AI: Creating <word>
// AI.\n". A later registration of the same word replaces the earlier;
// false for an empty word, "NULL" or a null function.
bool RegisterAIScriptType(const char* typeWord, AIScriptCreateFn create);
void ClearAIScriptTypes();

// For a text that opens with "{": a new copy of it from after that brace up
// to and including its matching closing brace (or to the end of the text
// when it never closes). Null when the text does not open with a brace.
std::unique_ptr<char[]> ExtractBraceBlock(const char* text);

// A new script (the caller owns it and attaches it) for the type word after
// "key =" in the text, its parameters read from the block behind the word
// (every parameter takes its default without one). Null for "NULL", for an
// unknown word (logged), and when the key is not followed by a delimiter.
CAIActionScript* CreateAIScript(const char* key, const char* text);
