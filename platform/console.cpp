// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/console.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#endif

namespace platform {

#ifdef _WIN32

namespace {

HANDLE handleOf(std::FILE* stream)
{
    // Any stream other than stderr is taken as stdout.
    return GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
}

bool leadsSomewhere(HANDLE handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// A program built for the windowed subsystem starts without standard handles
// unless its parent passed some; it then borrows the parent's console.
HANDLE consoleFor(std::FILE* stream)
{
    HANDLE handle = handleOf(stream);
    if (leadsSomewhere(handle))
        return handle;
    // ERROR_ACCESS_DENIED means the process already has a console, so it goes on to open that one
    // instead of giving up.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
        return nullptr;
    // CONOUT$ opens the attached console's output buffer whatever the standard handles are.
    handle = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
    if (!leadsSomewhere(handle))
        return nullptr;
    // Stored as the standard handle so that later calls find it at once through handleOf.
    SetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE, handle);
    return handle;
}

} // namespace

void writeText(std::FILE* stream, const char* utf8)
{
    const HANDLE handle = consoleFor(stream);
    if (handle == nullptr)
        return;
    DWORD mode = 0;
    // A handle that is no console, such as a pipe or a file, gets the UTF-8 bytes unchanged
    // through the C stream.
    if (!GetConsoleMode(handle, &mode)) {
        std::fputs(utf8, stream);
        std::fflush(stream);
        return;
    }
    // With -1 the length counts the terminating null, so 1 means empty text and 0 a failed
    // conversion; neither writes anything.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (length <= 1)
        return;
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), length);
    text.resize(static_cast<std::size_t>(length - 1));
    std::wstring::size_type start = 0;
    while (start < text.size()) {
        const auto next = text.find(L'\n', start);
        const auto end = next == std::wstring::npos ? text.size() : next;
        DWORD written = 0;
        // Each line goes out without its line feed and is followed by CR LF, so "a\nb" is written
        // as "a", "\r\n", "b".
        WriteConsoleW(handle, text.data() + start, static_cast<DWORD>(end - start), &written,
                      nullptr);
        if (next == std::wstring::npos)
            break;
        WriteConsoleW(handle, L"\r\n", 2, &written, nullptr);
        start = next + 1;
    }
}

#else

void writeText(std::FILE* stream, const char* utf8)
{
    std::fputs(utf8, stream);
    // Flushed so that nothing stays in the stream's buffer.
    std::fflush(stream);
}

#endif

} // namespace platform
