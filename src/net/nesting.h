#pragma once
// Counts one level of re-entry for as long as it lives, however the scope is left.

namespace halvora {

class NestingLevel {
public:
    explicit NestingLevel(int& level) : level_(level) { ++level_; }
    ~NestingLevel() { --level_; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    int& level_;
};

} // namespace halvora
