#pragma once
#include "GameBase/Util/NrbfFormat.h"

#include <string>

namespace GameBase::Util {

/// The declared type of a class member or of array elements, as MemberTypeInfo states it.
struct NrbfMemberType {
    NrbfBinaryType kind = NrbfBinaryType::Primitive;
    /// Primitive and PrimitiveArray: the (element) primitive type.
    NrbfPrimitive primitive = NrbfPrimitive::Int32;
    /// SystemClass and Class: the full type name.
    std::string className;
    /// Class: the full name of the library (assembly) that defines the type.
    std::string library;

    static NrbfMemberType Primitive(NrbfPrimitive type) { return {NrbfBinaryType::Primitive, type, {}, {}}; }
    static NrbfMemberType String() { return {NrbfBinaryType::String, NrbfPrimitive::Int32, {}, {}}; }
    static NrbfMemberType SystemClass(std::string name) {
        return {NrbfBinaryType::SystemClass, NrbfPrimitive::Int32, std::move(name), {}};
    }
    static NrbfMemberType Class(std::string name, std::string library) {
        return {NrbfBinaryType::Class, NrbfPrimitive::Int32, std::move(name), std::move(library)};
    }
    static NrbfMemberType PrimitiveArray(NrbfPrimitive element) {
        return {NrbfBinaryType::PrimitiveArray, element, {}, {}};
    }

    bool operator==(const NrbfMemberType& other) const = default;
};

} // namespace GameBase::Util
