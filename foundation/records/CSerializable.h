// Base of the small records that write and read themselves as a whole.
#pragma once

class CZQReqBuffer;

class CSerializable {
public:
    virtual ~CSerializable() = default;
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer) = 0;
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const = 0;
};
