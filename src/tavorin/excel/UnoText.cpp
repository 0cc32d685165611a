/*
 * Converts texts between UTF-8 and the office's strings, and uses the same conversion to describe
 * the exception being handled.
 */
#include "UnoText.h"

#include <com/sun/star/uno/Exception.hpp>
#include <cppuhelper/exc_hlp.hxx>

rtl::OUString ToOUString(const std::string& utf8)
{
    return rtl::OUString(utf8.data(), static_cast<sal_Int32>(utf8.size()), RTL_TEXTENCODING_UTF8);
}

std::string ToUtf8(const rtl::OUString& text)
{
    const rtl::OString bytes = rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8);
    return std::string(bytes.getStr(), static_cast<size_t>(bytes.getLength()));
}

std::string DescribeCaughtUnoException()
{
    const com::sun::star::uno::Any caught = cppu::getCaughtException();
    com::sun::star::uno::Exception e;
    // Extraction to the base type also takes derived exceptions; the type name comes from caught
    // and so stays the derived one.
    caught >>= e;
    std::string text = ToUtf8(caught.getValueTypeName());
    if (!e.Message.isEmpty())
        text += ": " + ToUtf8(e.Message);
    return text;
}
