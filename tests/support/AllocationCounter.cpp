#include "support/AllocationCounter.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

// Every heap allocation of the test binary passes through here: the global operator new in all
// its forms and the C allocator's entry points (malloc, calloc, realloc, reallocarray,
// posix_memalign, aligned_alloc, memalign, valloc, pvalloc), which the framework's containers
// and the C and C++ libraries use. The C entry points are the executable's own definitions,
// which the dynamic linker prefers to the C library's; each counts, then calls the definition
// that comes next in the lookup order. That is the C library's allocator in a plain build and
// the sanitizer's in the sanitized one, so the sanitizer keeps owning every block it hands out.
// Under the sanitizer, blocks that its own replacements of other library functions (strdup,
// for one) allocate internally do not pass through malloc, so they are not counted there.

namespace
{
thread_local bool counting = false;
thread_local bool failing = false;
thread_local std::size_t failingFrom = 0, failingUpTo = 0;
thread_local long allocations = 0;

void count() noexcept
{
    if (counting)
        ++allocations;
}

bool fails (std::size_t size) noexcept
{
    return failing && size >= failingFrom && size <= failingUpTo;
}

//==============================================================================
// The next definitions in the lookup order, found on first use. Looking them up may itself
// allocate; those few early blocks come from a small static arena and are never given back.
struct NextAllocator
{
    void* (*malloc) (std::size_t) = nullptr;
    void* (*calloc) (std::size_t, std::size_t) = nullptr;
    void* (*realloc) (void*, std::size_t) = nullptr;
    void* (*reallocarray) (void*, std::size_t, std::size_t) = nullptr;
    void (*free) (void*) = nullptr;
    int (*posixMemalign) (void**, std::size_t, std::size_t) = nullptr;
    void* (*alignedAlloc) (std::size_t, std::size_t) = nullptr;
    void* (*memalign) (std::size_t, std::size_t) = nullptr;
    void* (*valloc) (std::size_t) = nullptr;
    void* (*pvalloc) (std::size_t) = nullptr;
};

NextAllocator next;
std::atomic<bool> resolved { false };
thread_local bool resolving = false;

alignas (std::max_align_t) char arena[1 << 16];
std::atomic<std::size_t> arenaUsed { 0 };

bool inArena (const void* p) noexcept
{
    return p >= arena && p < arena + sizeof (arena);
}

void* arenaAllocate (std::size_t size) noexcept
{
    const auto rounded =
        (size + alignof (std::max_align_t) - 1) / alignof (std::max_align_t) * alignof (std::max_align_t);
    const auto offset = arenaUsed.fetch_add (rounded);
    return offset + rounded <= sizeof (arena) ? arena + offset : nullptr;
}

template <typename Function>
void lookUp (Function& function, const char* name) noexcept
{
    function = reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}

const NextAllocator& nextAllocator() noexcept
{
    if (! resolved.load (std::memory_order_acquire))
    {
        resolving = true;
        lookUp (next.malloc, "malloc");
        lookUp (next.calloc, "calloc");
        lookUp (next.realloc, "realloc");
        lookUp (next.reallocarray, "reallocarray");
        lookUp (next.free, "free");
        lookUp (next.posixMemalign, "posix_memalign");
        lookUp (next.alignedAlloc, "aligned_alloc");
        lookUp (next.memalign, "memalign");
        lookUp (next.valloc, "valloc");
        lookUp (next.pvalloc, "pvalloc");
        resolving = false;
        resolved.store (true, std::memory_order_release);
    }

    return next;
}

//==============================================================================
void* allocate (std::size_t size)
{
    count();

    if (fails (size))
        throw std::bad_alloc();

    if (auto* p = nextAllocator().malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    count();

    if (fails (size))
        throw std::bad_alloc();

    const auto align = static_cast<std::size_t> (alignment);
    const auto rounded = (size + align - 1) / align * align;

    if (auto* p = nextAllocator().alignedAlloc (align, rounded == 0 ? align : rounded))
        return p;

    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    if (p != nullptr && ! inArena (p))
        nextAllocator().free (p);
}
} // namespace

ScopedAllocationCount::ScopedAllocationCount() noexcept : startCount (allocations), wasCounting (counting)
{
    counting = true;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    counting = wasCounting;
}

long ScopedAllocationCount::count() const noexcept
{
    return allocations - startCount;
}

ScopedAllocationFailure::ScopedAllocationFailure (std::size_t smallest, std::size_t largest) noexcept
    : wasFailing (failing), previousSmallest (failingFrom), previousLargest (failingUpTo)
{
    failing = true;
    failingFrom = smallest;
    failingUpTo = largest;
}

ScopedAllocationFailure::~ScopedAllocationFailure()
{
    failing = wasFailing;
    failingFrom = previousSmallest;
    failingUpTo = previousLargest;
}

namespace
{
void* refused() noexcept
{
    errno = ENOMEM;
    return nullptr;
}
} // namespace

//==============================================================================
// The C allocator.
extern "C"
{
    void* malloc (std::size_t size)
    {
        if (resolving)
            return arenaAllocate (size);

        count();
        return fails (size) ? refused() : nextAllocator().malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        if (resolving)
        {
            // The arena is static storage, zero until used, and never reused.
            return size != 0 && count > sizeof (arena) / size ? nullptr : arenaAllocate (count * size);
        }

        ::count();
        return fails (count * size) ? refused() : nextAllocator().calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        if (inArena (p))
        {
            // Early blocks move to the real allocator; their size is unknown, so the copy takes
            // what can lie between them and the arena's end.
            auto* moved = malloc (size);
            if (moved != nullptr)
                std::memcpy (moved, p, std::min (size, static_cast<std::size_t> (arena + sizeof (arena) - (char*) p)));
            return moved;
        }

        if (size != 0)
            count();

        return size != 0 && fails (size) ? refused() : nextAllocator().realloc (p, size);
    }

    void* reallocarray (void* p, std::size_t count, std::size_t size)
    {
        if (size != 0 && count > static_cast<std::size_t> (-1) / size)
        {
            errno = ENOMEM;
            return nullptr;
        }

        return realloc (p, count * size);
    }

    void free (void* p)
    {
        release (p);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        count();
        return fails (size) ? ENOMEM : nextAllocator().posixMemalign (result, alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        count();
        return fails (size) ? refused() : nextAllocator().alignedAlloc (alignment, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        count();
        return fails (size) ? refused() : nextAllocator().memalign (alignment, size);
    }

    void* valloc (std::size_t size)
    {
        count();
        return fails (size) ? refused() : nextAllocator().valloc (size);
    }

    void* pvalloc (std::size_t size)
    {
        count();
        return fails (size) ? refused() : nextAllocator().pvalloc (size);
    }
}

//==============================================================================
// The C++ allocator: counted here once, then served by the C allocator's next definition.
void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try
    {
        return allocateAligned (size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try
    {
        return allocateAligned (size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}

void operator delete (void* p) noexcept
{
    release (p);
}
void operator delete[] (void* p) noexcept
{
    release (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    release (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    release (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    release (p);
}
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release (p);
}
