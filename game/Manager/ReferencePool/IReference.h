// A record the reference pool can hand out again: `Clear` puts it back to its empty state
// when it is released.
#pragma once

class IReference {
public:
    virtual ~IReference() = default;
    virtual void Clear() = 0;
};
