#pragma once
// The control AI's answer to "which search script moves this fighter": the
// fighter's spawn applies the script library's route through it.
class CZubSearchAI;

class CZubSearchHolder {
public:
  virtual ~CZubSearchHolder() = default;
  virtual CZubSearchAI* GetSearchScript() = 0;
};
