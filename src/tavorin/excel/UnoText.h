#pragma once

// Conversions between the program's UTF-8 texts and the office's UTF-16 strings.
// Internal to this folder: it includes UNO headers.

#include <rtl/ustring.hxx>

#include <string>

rtl::OUString ToOUString(const std::string& utf8);
std::string ToUtf8(const rtl::OUString& text);

// "<type name>: <message>" of the office exception being handled; call it only inside a
// catch block of a com::sun::star::uno::Exception.
std::string DescribeCaughtUnoException();
