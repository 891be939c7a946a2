#include "app/proofresource.h"

#include <windows.h>

#include <string>

#include "proof/proof.h"

namespace {

// A uniquely named "scp" file in the temporary folder, created empty by the
// system and deleted when its owner goes.
class TTempFile {
public:
    TTempFile()
    {
        char folder[MAX_PATH];
        DWORD length = GetTempPathA(MAX_PATH, folder);
        char name[MAX_PATH];
        if (length > 0 && length < MAX_PATH && GetTempFileNameA(folder, "scp", 0, name) != 0)
            FPath = name;
    }
    ~TTempFile()
    {
        if (!FPath.empty())
            DeleteFileA(FPath.c_str());
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    bool Exists() const { return !FPath.empty(); }
    const char* Path() const { return FPath.c_str(); }

private:
    std::string FPath;
};

class TFileHandle {
public:
    explicit TFileHandle(HANDLE handle) : FHandle(handle) {}
    ~TFileHandle()
    {
        if (FHandle != INVALID_HANDLE_VALUE)
            CloseHandle(FHandle);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    HANDLE Get() const { return FHandle; }

private:
    HANDLE FHandle;
};

bool WriteAll(const char* path, const char* data, DWORD size)
{
    TFileHandle file(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE)
        return false;
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(file.Get(), data, size, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

TProof* LoadProofResource(int number)
{
    TTempFile temp;
    if (!temp.Exists())
        return nullptr;
    // RCDATA (type 10), looked up in the module of the running program.
    HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(number & 0xFFFF), MAKEINTRESOURCEA(10));
    if (!resource)
        return nullptr;
    DWORD size = SizeofResource(nullptr, resource);
    HGLOBAL loaded = size > 0 ? LoadResource(nullptr, resource) : nullptr;
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!data)
        return nullptr;
    // A copy that could not be written would load as an empty proof.
    if (!WriteAll(temp.Path(), data, size))
        return nullptr;
    TProof* proof = new TProof;
    proof->Load(temp.Path());
    return proof;
}
