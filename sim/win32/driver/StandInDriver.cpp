// The Windows stand-in of the controller's kernel-mode driver, loaded by Wine's device host: a
// control device through which the console plugs and plays simulated devices, and one device
// object per plugged device, with a symbolic link of the device-interface form, that answers
// the three mapping requests as the Linux simulated driver does (sim/driver/DriverRequests.h).
//
// Built without exceptions, RTTI or any library but the kernel's. Every request is checked
// before its buffer is looked at; a bad one fails with a status and the driver goes on.

#include "sim/driver/DriverRequests.h"
#include "sim/win32/StandInControl.h"

#include <ntddk.h>

namespace
{

using namespace sim;
using namespace sim::win32;

#include "FactoryTables.inc"

constexpr ULONG kPoolTag = 0x6E765253; // "SRvn"
constexpr ULONG kMaxListeners = 16;
constexpr ULONG kMaxRetired = 64;

struct Listener
{
    PFILE_OBJECT pFile = nullptr;
    EventRecord aEvents[kEventCapacity];
    ULONG nFirst = 0;
    ULONG nCount = 0;
    PIRP pWaiting = nullptr;
};

// One simulated device. It stays when unplugged, so that a replug brings back the same link
// and mapping; its device object is made anew at each plug.
struct SimDevice
{
    ULONG nNumber = 0;
    ULONG nModel = 0;
    bool bPlugged = false;
    bool bFailOpen = false;
    bool abShift[2] = {};
    ULONG nCtrlState = 0;
    bool bHanging = false;
    ULONG nControlCount = 0;
    DriverControl aTable[kMaxDriverControls];
    DriverFaults aFaults[kMaxDriverControls];
    LogRecord* aLog = nullptr; // kLogCapacity entries, a ring from nLogFirst
    ULONG nLogFirst = 0;
    ULONG nLogCount = 0;
    PDEVICE_OBJECT pDeviceObject = nullptr;
    ULONG nGeneration = 0;
    char szLink[kLinkSize] = {};
    WCHAR szKernelLink[kLinkSize] = {};
};

enum class ObjectKind
{
    Control,
    Mapping,
};

struct Extension
{
    ObjectKind kind = ObjectKind::Control;
    SimDevice* pDevice = nullptr; // mapping objects: the device they serve, null once unplugged
    ULONG nOpen = 0;              // handles open on the object
};

// Driver-wide state; everything below is guarded by g_lock.
KSPIN_LOCK g_lock;
PDRIVER_OBJECT g_pDriver = nullptr;
PDEVICE_OBJECT g_pControl = nullptr;
SimDevice* g_apDevices[kMaxDevices] = {};
ULONG g_nDevices = 0;
Listener* g_apListeners[kMaxListeners] = {};
// Device objects of unplugged devices, deleted once no handle is open on them.
PDEVICE_OBJECT g_apRetired[kMaxRetired] = {};
// Requests that wait: the driver hangs, or their control is slow. Linked through the IRP's list
// entry; DriverContext[0] holds the device, [1] the due time in performance counter ticks.
LIST_ENTRY g_waiting;
KEVENT g_wakeWorker;
bool g_bStopping = false;
PKTHREAD g_pWorker = nullptr;
LONGLONG g_nTicksPerMs = 1;

Extension* ExtensionOf(PDEVICE_OBJECT pObject)
{
    return static_cast<Extension*>(pObject->DeviceExtension);
}

LONGLONG Now()
{
    return KeQueryPerformanceCounter(nullptr).QuadPart;
}

NTSTATUS Complete(PIRP pIrp, NTSTATUS nStatus, ULONG_PTR nInformation = 0)
{
    pIrp->IoStatus.Status = nStatus;
    pIrp->IoStatus.Information = nInformation;
    IoCompleteRequest(pIrp, IO_NO_INCREMENT);
    return nStatus;
}

template <typename T> void Zero(T& value)
{
    RtlZeroMemory(&value, sizeof(value));
}

// ---- devices and their links -------------------------------------------------------------

SimDevice* FindDevice(ULONG nNumber)
{
    return nNumber >= 1 && nNumber <= g_nDevices ? g_apDevices[nNumber - 1] : nullptr;
}

void AddLog(SimDevice& device, const LogRecord& record)
{
    if (device.aLog == nullptr)
        return;
    if (device.nLogCount == kLogCapacity)
    {
        device.nLogFirst = (device.nLogFirst + 1) % kLogCapacity;
        --device.nLogCount;
    }
    device.aLog[(device.nLogFirst + device.nLogCount) % kLogCapacity] = record;
    ++device.nLogCount;
}

void CopyAscii(WCHAR* pTo, const char* pFrom, ULONG nSize)
{
    ULONG i = 0;
    for (; i + 1 < nSize && pFrom[i] != '\0'; ++i)
        pTo[i] = static_cast<WCHAR>(pFrom[i]);
    pTo[i] = 0;
}

void AppendText(char* pTo, ULONG nSize, const char* pText)
{
    ULONG n = 0;
    while (n < nSize && pTo[n] != '\0')
        ++n;
    for (ULONG i = 0; pText[i] != '\0' && n + 1 < nSize; ++i)
        pTo[n++] = pText[i];
    if (n < nSize)
        pTo[n] = '\0';
}

void AppendNumber(char* pTo, ULONG nSize, ULONG nValue)
{
    char szDigits[12];
    int n = 0;
    do
    {
        szDigits[n++] = static_cast<char>('0' + nValue % 10);
        nValue /= 10;
    } while (nValue != 0);
    char szText[12];
    for (int i = 0; i < n; ++i)
        szText[i] = szDigits[n - 1 - i];
    szText[n] = '\0';
    AppendText(pTo, nSize, szText);
}

// Creates the device object of a plugged device and its link. Runs without g_lock (it
// allocates); the device is not plugged yet, so nothing else touches its object.
NTSTATUS CreateDeviceObject(SimDevice& device)
{
    WCHAR szName[64];
    char szAsciiName[64] = "\\Device\\SorvantineSim";
    AppendNumber(szAsciiName, sizeof(szAsciiName), device.nNumber);
    AppendText(szAsciiName, sizeof(szAsciiName), "_");
    AppendNumber(szAsciiName, sizeof(szAsciiName), ++device.nGeneration);
    CopyAscii(szName, szAsciiName, 64);
    UNICODE_STRING name;
    RtlInitUnicodeString(&name, szName);
    PDEVICE_OBJECT pObject = nullptr;
    NTSTATUS nStatus = IoCreateDevice(g_pDriver, sizeof(Extension), &name, FILE_DEVICE_UNKNOWN,
                                      FILE_DEVICE_SECURE_OPEN, FALSE, &pObject);
    if (!NT_SUCCESS(nStatus))
        return nStatus;
    Extension* pExtension = ExtensionOf(pObject);
    pExtension->kind = ObjectKind::Mapping;
    pExtension->pDevice = &device;
    pExtension->nOpen = 0;
    pObject->Flags |= DO_BUFFERED_IO;
    UNICODE_STRING link;
    RtlInitUnicodeString(&link, device.szKernelLink);
    nStatus = IoCreateSymbolicLink(&link, &name);
    if (!NT_SUCCESS(nStatus))
    {
        IoDeleteDevice(pObject);
        return nStatus;
    }
    pObject->Flags &= ~DO_DEVICE_INITIALIZING;
    device.pDeviceObject = pObject;
    return STATUS_SUCCESS;
}

// Deletes the device objects retired earlier that no handle holds any more. Without g_lock.
void DeleteUnusedRetired(bool bAll)
{
    PDEVICE_OBJECT apDelete[kMaxRetired];
    ULONG nDelete = 0;
    KIRQL irql;
    KeAcquireSpinLock(&g_lock, &irql);
    for (PDEVICE_OBJECT& pObject : g_apRetired)
    {
        if (pObject != nullptr && (bAll || ExtensionOf(pObject)->nOpen == 0))
        {
            apDelete[nDelete++] = pObject;
            pObject = nullptr;
        }
    }
    KeReleaseSpinLock(&g_lock, irql);
    for (ULONG i = 0; i < nDelete; ++i)
        IoDeleteDevice(apDelete[i]);
}

// ---- events for the libraries ------------------------------------------------------------

Listener* FindListener(PFILE_OBJECT pFile)
{
    for (Listener* pListener : g_apListeners)
        if (pListener != nullptr && pListener->pFile == pFile)
            return pListener;
    return nullptr;
}

// Moves the listener's events into its waiting request; the request to complete, if any, is
// returned with its byte count. g_lock held.
PIRP TakeEvents(Listener& listener, ULONG_PTR& nBytes)
{
    nBytes = 0;
    PIRP pIrp = listener.pWaiting;
    if (pIrp == nullptr || listener.nCount == 0 || IoSetCancelRoutine(pIrp, nullptr) == nullptr)
        return nullptr;
    listener.pWaiting = nullptr;
    const ULONG nRoom = IoGetCurrentIrpStackLocation(pIrp)->Parameters.DeviceIoControl.OutputBufferLength /
                        sizeof(EventRecord);
    auto* aOut = static_cast<EventRecord*>(pIrp->AssociatedIrp.SystemBuffer);
    ULONG n = 0;
    while (n < nRoom && listener.nCount > 0)
    {
        aOut[n++] = listener.aEvents[listener.nFirst];
        listener.nFirst = (listener.nFirst + 1) % kEventCapacity;
        --listener.nCount;
    }
    nBytes = n * sizeof(EventRecord);
    return pIrp;
}

// Queues the event for every library and completes the requests that wait for one. A library
// that does not take its events loses the oldest ones.
void Broadcast(const EventRecord& event)
{
    PIRP apDone[kMaxListeners];
    ULONG_PTR anBytes[kMaxListeners];
    ULONG nDone = 0;
    KIRQL irql;
    KeAcquireSpinLock(&g_lock, &irql);
    for (Listener* pListener : g_apListeners)
    {
        if (pListener == nullptr)
            continue;
        if (pListener->nCount == kEventCapacity)
        {
            pListener->nFirst = (pListener->nFirst + 1) % kEventCapacity;
            --pListener->nCount;
        }
        pListener->aEvents[(pListener->nFirst + pListener->nCount) % kEventCapacity] = event;
        ++pListener->nCount;
        if (PIRP pIrp = TakeEvents(*pListener, anBytes[nDone]))
            apDone[nDone++] = pIrp;
    }
    KeReleaseSpinLock(&g_lock, irql);
    for (ULONG i = 0; i < nDone; ++i)
        Complete(apDone[i], STATUS_SUCCESS, anBytes[i]);
}

void CancelWaitForEvents(PDEVICE_OBJECT, PIRP pIrp)
{
    IoReleaseCancelSpinLock(pIrp->CancelIrql);
    KIRQL irql;
    KeAcquireSpinLock(&g_lock, &irql);
    for (Listener* pListener : g_apListeners)
        if (pListener != nullptr && pListener->pWaiting == pIrp)
            pListener->pWaiting = nullptr;
    KeReleaseSpinLock(&g_lock, irql);
    Complete(pIrp, STATUS_CANCELLED);
}

NTSTATUS WaitForEvents(PIRP pIrp, PFILE_OBJECT pFile, ULONG nOutput)
{
    if (nOutput < sizeof(EventRecord))
        return Complete(pIrp, STATUS_BUFFER_TOO_SMALL);
    auto* pNew = static_cast<Listener*>(ExAllocatePoolWithTag(NonPagedPool, sizeof(Listener), kPoolTag));
    KIRQL irql;
    KeAcquireSpinLock(&g_lock, &irql);
    Listener* pListener = FindListener(pFile);
    if (pListener == nullptr && pNew != nullptr)
    {
        for (Listener*& pSlot : g_apListeners)
        {
            if (pSlot == nullptr)
            {
                pSlot = pNew;
                pNew->pFile = pFile;
                pNew->nFirst = pNew->nCount = 0;
                pNew->pWaiting = nullptr;
                pListener = pNew;
                pNew = nullptr;
                break;
            }
        }
    }
    NTSTATUS nStatus = STATUS_PENDING;
    if (pListener == nullptr)
        nStatus = STATUS_INSUFFICIENT_RESOURCES;
    else if (pListener->pWaiting != nullptr)
        nStatus = STATUS_DEVICE_BUSY;
    else
    {
        IoMarkIrpPending(pIrp);
        pListener->pWaiting = pIrp;
        static_cast<void>(IoSetCancelRoutine(pIrp, CancelWaitForEvents));
        if (pIrp->Cancel && IoSetCancelRoutine(pIrp, nullptr) != nullptr)
        {
            pListener->pWaiting = nullptr;
            nStatus = STATUS_CANCELLED;
        }
    }
    ULONG_PTR nBytes = 0;
    PIRP pReady = nStatus == STATUS_PENDING ? TakeEvents(*pListener, nBytes) : nullptr;
    KeReleaseSpinLock(&g_lock, irql);
    if (pNew != nullptr)
        ExFreePoolWithTag(pNew, kPoolTag);
    if (pReady != nullptr)
        Complete(pReady, STATUS_SUCCESS, nBytes);
    if (nStatus == STATUS_PENDING)
        return STATUS_PENDING;
    // A request marked pending must be completed the same way as returned.
    Complete(pIrp, nStatus);
    return nStatus;
}

// A library's handle is closed: its waiting request ends and it is no longer a listener.
void DropListener(PFILE_OBJECT pFile)
{
    KIRQL irql;
    KeAcquireSpinLock(&g_lock, &irql);
    Listener* pListener = nullptr;
    for (Listener*& pSlot : g_apListeners)
    {
        if (pSlot != nullptr && pSlot->pFile == pFile)
        {
            pListener = pSlot;
            pSlot = nullptr;
        }
    }
    PIRP pWaiting = nullptr;
    if (pListener != nullptr && pListener->pWaiting != nullptr &&
        IoSetCancelRoutine(pListener->pWaiting, nullptr))
        pWaiting = pListener->pWaiting;
    KeReleaseSpinLock(&g_lock, irql);
    if (pWaiting != nullptr)
        Complete(pWaiting, STATUS_CANCELLED);
    if (pListener != nullptr)
        ExFreePoolWithTag(pListener, kPoolTag);
}

// ---- the mapping requests ----------------------------------------------------------------

NTSTATUS StatusOf(DriverStatus status, ULONG nOutput, ULONG nExpectedOutput)
{
    switch (status)
    {
    case DriverStatus::Success:
        return STATUS_SUCCESS;
    case DriverStatus::UnknownRequest:
        return STATUS_INVALID_DEVICE_REQUEST;
    case DriverStatus::BadInputLength:
        return STATUS_INFO_LENGTH_MISMATCH;
    case DriverStatus::BadOutputLength:
        return nOutput < nExpectedOutput ? STATUS_BUFFER_TOO_SMALL : STATUS_INFO_LENGTH_MISMATCH;
    case DriverStatus::OutOfRange:
    case DriverStatus::BadRecord:
        return STATUS_INVALID_PARAMETER;
    case DriverStatus::WriteRefused:
        return STATUS_IO_DEVICE_ERROR;
    }
    return STATUS_UNSUCCESSFUL;
}

bool IsBuffered(ULONG nCode)
{
    return (nCode & 3) == METHOD_BUFFERED;
}

// Serves one mapping request of the device and logs it. g_lock held.
NTSTATUS ServeLocked(SimDevice& device, PIRP pIrp, ULONG_PTR& nInformation)
{
    const PIO_STACK_LOCATION pStack = IoGetCurrentIrpStackLocation(pIrp);
    const ULONG nCode = pStack->Parameters.DeviceIoControl.IoControlCode;
    const ULONG nInput = pStack->Parameters.DeviceIoControl.InputBufferLength;
    const ULONG nOutput = pStack->Parameters.DeviceIoControl.OutputBufferLength;
    // Only a buffered request's bytes are the driver's to read; the mapping codes all are.
    auto* pBuffer =
        IsBuffered(nCode) ? static_cast<std::uint8_t*>(pIrp->AssociatedIrp.SystemBuffer) : nullptr;
    const DriverTable table{device.aTable, device.aFaults, device.nControlCount};
    std::size_t nWritten = 0;
    const DriverStatus status =
        ServeMappingRequest(table, nCode, pBuffer, pBuffer ? nInput : 0, nOutput, pBuffer, nWritten);
    LogRecord record;
    record.nKind = LogRecord::kRequest;
    record.bSuccess = status == DriverStatus::Success;
    record.nCode = nCode;
    record.nInputLength = nInput;
    std::uint32_t nIndex = 0;
    if (pBuffer != nullptr && RequestedControl(pBuffer, nInput, nIndex))
    {
        record.bHasIndex = 1;
        record.nDriverIndex = nIndex;
    }
    AddLog(device, record);
    nInformation = nWritten;
    return StatusOf(status, nOutput, nCode == kReadControlMapping ? kMappingReadRecordSize : 0);
}

// How long a request of the device must wait before it is served: -1 while the driver hangs,
// else the delay of the control it names (0: none). g_lock held.
LONG WaitOf(const SimDevice& device, PIRP pIrp)
{
    if (device.bHanging)
        return -1;
    const PIO_STACK_LOCATION pStack = IoGetCurrentIrpStackLocation(pIrp);
    const ULONG nCode = pStack->Parameters.DeviceIoControl.IoControlCode;
    std::uint32_t nIndex = 0;
    if (!IsBuffered(nCode) ||
        !RequestedControl(static_cast<const std::uint8_t*>(pIrp->AssociatedIrp.SystemBuffer),
                          pStack->Parameters.DeviceIoControl.InputBufferLength, nIndex) ||
        nIndex >= device.nControlCount)
        return 0;
    return static_cast<LONG>(device.aFaults[nIndex].nDelayMs);
}

static_assert(sizeof(PVOID) == sizeof(LONGLONG));

LONGLONG DueOf(PIRP pIrp)
{
    return static_cast<LONGLONG>(reinterpret_cast<ULONG_PTR>(pIrp->Tail.Overlay.DriverContext[1]));
}

SimDevice* DeviceOf(PIRP pIrp)
{
    return static_cast<SimDevice*>(pIrp->Tail.Overlay.DriverContext[0]);
}

void SetWait(PIRP pIrp, SimDevice* pDevice, LONGLONG nDue)
{
    pIrp->Tail.Overlay.DriverContext[0] = pDevice;
    pIrp->Tail.Overlay.DriverContext[1] = reinterpret_cast<PVOID>(static_cast<ULONG_PTR>(nDue));
}

void CancelWaiting(PDEVICE_OBJECT, PIRP pIrp)
{
    IoReleaseCancelSpinLock(pIrp->CancelIrql);
    KIRQL irql;
    KeAcquireSpinLock(&g_lock, &irql);
    RemoveEntryList(&pIrp->Tail.Overlay.ListEntry);
    KeReleaseSpinLock(&g_lock, irql);
    Complete(pIrp, STATUS_CANCELLED);
}

// Completes, with nStatus, the waiting requests of pDevice (all when null) or of pFile.
void EndWaiting(SimDevice* pDevice, PFILE_OBJECT pFile, NTSTATUS nStatus)
{
    LIST_ENTRY done;
    InitializeListHead(&done);
    KIRQL irql;
    KeAcquireSpinLock(&g_lock, &irql);
    for (PLIST_ENTRY pEntry = g_waiting.Flink; pEntry != &g_waiting;)
    {
        PIRP pIrp = CONTAINING_RECORD(pEntry, IRP, Tail.Overlay.ListEntry);
        pEntry = pEntry->Flink;
        const bool bMatch = pFile != nullptr ? IoGetCurrentIrpStackLocation(pIrp)->FileObject == pFile
                                             : pDevice == nullptr || DeviceOf(pIrp) == pDevice;
        // A request whose cancel routine already runs is that routine's to complete.
        if (!bMatch || IoSetCancelRoutine(pIrp, nullptr) == nullptr)
            continue;
        RemoveEntryList(&pIrp->Tail.Overlay.ListEntry);
        InsertTailList(&done, &pIrp->Tail.Overlay.ListEntry);
    }
    KeReleaseSpinLock(&g_lock, irql);
    while (!IsListEmpty(&done))
        Complete(CONTAINING_RECORD(RemoveHeadList(&done), IRP, Tail.Overlay.ListEntry), nStatus);
}

// The worker thread: serves the waiting requests that are due, and sleeps until the next one.
void Worker(PVOID)
{
    for (;;)
    {
        LIST_ENTRY done;
        InitializeListHead(&done);
        LONGLONG nNextDue = -1;
        const LONGLONG nNow = Now();
        KIRQL irql;
        KeAcquireSpinLock(&g_lock, &irql);
        if (g_bStopping)
        {
            KeReleaseSpinLock(&g_lock, irql);
            break;
        }
        for (PLIST_ENTRY pEntry = g_waiting.Flink; pEntry != &g_waiting;)
        {
            PIRP pIrp = CONTAINING_RECORD(pEntry, IRP, Tail.Overlay.ListEntry);
            pEntry = pEntry->Flink;
            SimDevice& device = *DeviceOf(pIrp);
            if (device.bHanging)
                continue;
            if (DueOf(pIrp) > nNow)
            {
                nNextDue = nNextDue < 0 || DueOf(pIrp) < nNextDue ? DueOf(pIrp) : nNextDue;
                continue;
            }
            if (IoSetCancelRoutine(pIrp, nullptr) == nullptr)
                continue;
            RemoveEntryList(&pIrp->Tail.Overlay.ListEntry);
            ULONG_PTR nInformation = 0;
            pIrp->IoStatus.Status = ServeLocked(device, pIrp, nInformation);
            pIrp->IoStatus.Information = nInformation;
            InsertTailList(&done, &pIrp->Tail.Overlay.ListEntry);
        }
        KeReleaseSpinLock(&g_lock, irql);
        while (!IsListEmpty(&done))
            IoCompleteRequest(CONTAINING_RECORD(RemoveHeadList(&done), IRP, Tail.Overlay.ListEntry),
                              IO_NO_INCREMENT);
        LARGE_INTEGER timeout;
        // Relative, in 100 ns units; at least 1 ms.
        LONGLONG nWaitMs = nNextDue < 0 ? 1000 : (nNextDue - Now()) / g_nTicksPerMs + 1;
        timeout.QuadPart = -10000 * (nWaitMs < 1 ? 1 : nWaitMs);
        KeWaitForSingleObject(&g_wakeWorker, Executive, KernelMode, FALSE, &timeout);
    }
    PsTerminateSystemThread(STATUS_SUCCESS);
}

NTSTATUS MappingControl(Extension& extension, PIRP pIrp)
{
    KIRQL irql;
    KeAcquireSpinLock(&g_lock, &irql);
    SimDevice* pDevice = extension.pDevice;
    if (pDevice == nullptr)
    {
        KeReleaseSpinLock(&g_lock, irql);
        return Complete(pIrp, STATUS_DEVICE_REMOVED);
    }
    const LONG nWait = WaitOf(*pDevice, pIrp);
    if (nWait != 0)
    {
        SetWait(pIrp, pDevice, Now() + (nWait > 0 ? nWait : 0) * g_nTicksPerMs);
        static_cast<void>(IoSetCancelRoutine(pIrp, CancelWaiting));
        if (pIrp->Cancel && IoSetCancelRoutine(pIrp, nullptr) != nullptr)
        {
            KeReleaseSpinLock(&g_lock, irql);
            return Complete(pIrp, STATUS_CANCELLED);
        }
        IoMarkIrpPending(pIrp);
        InsertTailList(&g_waiting, &pIrp->Tail.Overlay.ListEntry);
        KeReleaseSpinLock(&g_lock, irql);
        KeSetEvent(&g_wakeWorker, IO_NO_INCREMENT, FALSE);
        return STATUS_PENDING;
    }
    ULONG_PTR nInformation = 0;
    const NTSTATUS nStatus = ServeLocked(*pDevice, pIrp, nInformation);
    KeReleaseSpinLock(&g_lock, irql);
    return Complete(pIrp, nStatus, nInformation);
}

// ---- the control device ------------------------------------------------------------------

template <typename T> const T* InputOf(PIRP pIrp, ULONG nInput)
{
    return nInput == sizeof(T) ? static_cast<const T*>(pIrp->AssociatedIrp.SystemBuffer) : nullptr;
}

NTSTATUS Plug(PIRP pIrp, ULONG nInput, ULONG nOutput)
{
    const PlugRequest* pRequest = InputOf<PlugRequest>(pIrp, nInput);
    if (pRequest == nullptr || nOutput != sizeof(std::uint32_t))
        return Complete(pIrp, STATUS_INFO_LENGTH_MISMATCH);
    if (pRequest->nModel > 1)
        return Complete(pIrp, STATUS_INVALID_PARAMETER);
    const ULONG nModel = pRequest->nModel;
    const bool bFailOpen = pRequest->bFailOpen != 0;
    DeleteUnusedRetired(false);
    auto* pDevice = static_cast<SimDevice*>(ExAllocatePoolWithTag(NonPagedPool, sizeof(SimDevice), kPoolTag));
    auto* aLog = static_cast<LogRecord*>(
        ExAllocatePoolWithTag(NonPagedPool, sizeof(LogRecord) * kLogCapacity, kPoolTag));
    if (pDevice == nullptr || aLog == nullptr)
    {
        if (pDevice != nullptr)
            ExFreePoolWithTag(pDevice, kPoolTag);
        if (aLog != nullptr)
            ExFreePoolWithTag(aLog, kPoolTag);
        return Complete(pIrp, STATUS_INSUFFICIENT_RESOURCES);
    }
    RtlZeroMemory(pDevice, sizeof(SimDevice));
    pDevice->nModel = nModel;
    pDevice->bFailOpen = bFailOpen;
    pDevice->aLog = aLog;
    pDevice->nControlCount = nModel == 0 ? kArdoControlCount : kBelvikControlCount;
    for (ULONG i = 0; i < pDevice->nControlCount; ++i)
    {
        const std::uint32_t* aPair = nModel == 0 ? kArdoFactory[i] : kBelvikFactory[i];
        pDevice->aTable[i].nFactoryPressed = aPair[0];
        pDevice->aTable[i].nFactoryReleased = aPair[1];
    }
    KIRQL irql;
    KeAcquireSpinLock(&g_lock, &irql);
    const bool bRoom = g_nDevices < kMaxDevices;
    if (bRoom)
    {
        // The number is taken now, so that two plugs at once get two.
        pDevice->nNumber = ++g_nDevices;
        g_apDevices[pDevice->nNumber - 1] = pDevice;
    }
    KeReleaseSpinLock(&g_lock, irql);
    if (!bRoom)
    {
        ExFreePoolWithTag(aLog, kPoolTag);
        ExFreePoolWithTag(pDevice, kPoolTag);
        return Complete(pIrp, STATUS_TOO_MANY_NODES);
    }
    AppendText(pDevice->szLink, kLinkSize, kLinkPrefix);
    AppendText(pDevice->szLink, kLinkSize, nModel == 0 ? "a000#sim" : "b000#sim");
    AppendNumber(pDevice->szLink, kLinkSize, pDevice->nNumber);
    AppendText(pDevice->szLink, kLinkSize, "#");
    AppendText(pDevice->szLink, kLinkSize, kInterfaceGuid);
    // "\\?\" in the program's form is "\DosDevices\" in the kernel's.
    CopyAscii(pDevice->szKernelLink, "\\DosDevices\\", kLinkSize);
    CopyAscii(pDevice->szKernelLink + 12, pDevice->szLink + 4, kLinkSize - 12);
    const NTSTATUS nStatus = CreateDeviceObject(*pDevice);
    if (!NT_SUCCESS(nStatus))
        return Complete(pIrp, nStatus);
    KeAcquireSpinLock(&g_lock, &irql);
    pDevice->bPlugged = true;
    KeReleaseSpinLock(&g_lock, irql);
    *static_cast<std::uint32_t*>(pIrp->AssociatedIrp.SystemBuffer) = pDevice->nNumber;
    return Complete(pIrp, STATUS_SUCCESS, sizeof(std::uint32_t));
}

// Unplugs a device: its link goes, its waiting requests fail as a removed device's, and its
// device object is retired until no handle holds it.
NTSTATUS Unplug(SimDevice& device)
{
    KIRQL irql;
    KeAcquireSpinLock(&g_lock, &irql);
    if (!device.bPlugged)
    {
        KeReleaseSpinLock(&g_lock, irql);
        return STATUS_INVALID_DEVICE_STATE;
    }
    device.bPlugged = false;
    PDEVICE_OBJECT pObject = device.pDeviceObject;
    device.pDeviceObject = nullptr;
    ExtensionOf(pObject)->pDevice = nullptr;
    bool bRetired = false;
    for (PDEVICE_OBJECT& pSlot : g_apRetired)
    {
        if (pSlot == nullptr)
        {
            pSlot = pObject;
            bRetired = true;
            break;
        }
    }
    KeReleaseSpinLock(&g_lock, irql);
    UNICODE_STRING link;
    RtlInitUnicodeString(&link, device.szKernelLink);
    IoDeleteSymbolicLink(&link);
    EndWaiting(&device, nullptr, STATUS_DEVICE_REMOVED);
    if (!bRetired)
        IoDeleteDevice(pObject);
    DeleteUnusedRetired(false);
    return STATUS_SUCCESS;
}

NTSTATUS Replug(SimDevice& device)
{
    KIRQL irql;
    KeAcquireSpinLock(&g_lock, &irql);
    const bool bPlugged = device.bPlugged;
    KeReleaseSpinLock(&g_lock, irql);
    if (bPlugged)
        return STATUS_INVALID_DEVICE_STATE;
    DeleteUnusedRetired(false);
    const NTSTATUS nStatus = CreateDeviceObject(device);
    if (!NT_SUCCESS(nStatus))
        return nStatus;
    KeAcquireSpinLock(&g_lock, &irql);
    device.bPlugged = true;
    KeReleaseSpinLock(&g_lock, irql);
    return STATUS_SUCCESS;
}

NTSTATUS List(PIRP pIrp, ULONG nOutput)
{
    auto* aOut = static_cast<DeviceRecord*>(pIrp->AssociatedIrp.SystemBuffer);
    KIRQL irql;
    KeAcquireSpinLock(&g_lock, &irql);
    const ULONG nDevices = g_nDevices;
    if (nOutput < nDevices * sizeof(DeviceRecord) || (nDevices > 0 && aOut == nullptr))
    {
        KeReleaseSpinLock(&g_lock, irql);
        return Complete(pIrp, STATUS_BUFFER_TOO_SMALL);
    }
    for (ULONG i = 0; i < nDevices; ++i)
    {
        const SimDevice& device = *g_apDevices[i];
        DeviceRecord& record = aOut[i];
        Zero(record);
        record.nNumber = device.nNumber;
        record.nModel = device.nModel;
        record.bPlugged = device.bPlugged;
        record.bFailOpen = device.bFailOpen;
        record.abShift[0] = device.abShift[0];
        record.abShift[1] = device.abShift[1];
        record.nCtrlState = device.nCtrlState;
        record.nOpenHandles = device.pDeviceObject != nullptr ? ExtensionOf(device.pDeviceObject)->nOpen : 0;
        RtlCopyMemory(record.szLink, device.szLink, kLinkSize);
    }
    KeReleaseSpinLock(&g_lock, irql);
    return Complete(pIrp, STATUS_SUCCESS, nDevices * sizeof(DeviceRecord));
}

NTSTATUS Log(PIRP pIrp, ULONG nInput, ULONG nOutput)
{
    const LogRequest* pRequest = InputOf<LogRequest>(pIrp, nInput);
    if (pRequest == nullptr || nOutput < sizeof(LogAnswer))
        return Complete(pIrp, STATUS_INFO_LENGTH_MISMATCH);
    const LogRequest request = *pRequest;
    KIRQL irql;
    KeAcquireSpinLock(&g_lock, &irql);
    SimDevice* pDevice = FindDevice(request.nNumber);
    if (pDevice == nullptr)
    {
        KeReleaseSpinLock(&g_lock, irql);
        return Complete(pIrp, STATUS_NO_SUCH_DEVICE);
    }
    const ULONG nDiscard = request.nDiscard < pDevice->nLogCount ? request.nDiscard : pDevice->nLogCount;
    pDevice->nLogFirst = (pDevice->nLogFirst + nDiscard) % kLogCapacity;
    pDevice->nLogCount -= nDiscard;
    auto* pAnswer = static_cast<LogAnswer*>(pIrp->AssociatedIrp.SystemBuffer);
    auto* aRecords = reinterpret_cast<LogRecord*>(pAnswer + 1);
    const ULONG nRoom = (nOutput - sizeof(LogAnswer)) / sizeof(LogRecord);
    ULONG nCount = 0;
    for (ULONG i = request.nFirst; i < pDevice->nLogCount && nCount < nRoom; ++i)
        aRecords[nCount++] = pDevice->aLog[(pDevice->nLogFirst + i) % kLogCapacity];
    pAnswer->nTotal = pDevice->nLogCount;
    pAnswer->nCount = nCount;
    KeReleaseSpinLock(&g_lock, irql);
    return Complete(pIrp, STATUS_SUCCESS, sizeof(LogAnswer) + nCount * sizeof(LogRecord));
}

NTSTATUS Table(PIRP pIrp, ULONG nInput, ULONG nOutput)
{
    const DeviceRequest* pRequest = InputOf<DeviceRequest>(pIrp, nInput);
    if (pRequest == nullptr)
        return Complete(pIrp, STATUS_INFO_LENGTH_MISMATCH);
    const ULONG nNumber = pRequest->nNumber;
    KIRQL irql;
    KeAcquireSpinLock(&g_lock, &irql);
    const SimDevice* pDevice = FindDevice(nNumber);
    NTSTATUS nStatus = STATUS_SUCCESS;
    ULONG nBytes = 0;
    if (pDevice == nullptr)
        nStatus = STATUS_NO_SUCH_DEVICE;
    else if (nOutput < pDevice->nControlCount * sizeof(TableRecord))
        nStatus = STATUS_BUFFER_TOO_SMALL;
    else
    {
        auto* aOut = static_cast<TableRecord*>(pIrp->AssociatedIrp.SystemBuffer);
        for (ULONG i = 0; i < pDevice->nControlCount; ++i)
        {
            aOut[i].control = pDevice->aTable[i];
            aOut[i].faults = pDevice->aFaults[i];
        }
        nBytes = pDevice->nControlCount * sizeof(TableRecord);
    }
    KeReleaseSpinLock(&g_lock, irql);
    return Complete(pIrp, nStatus, nBytes);
}

// The requests that change one device under the lock: set-state, set-control, set-faults,
// set-hang and clear-faults. Returns the status; bWake is set when waiting requests may be due.
NTSTATUS ChangeDeviceLocked(ULONG nCode, const void* pInput, ULONG nInput, bool& bWake)
{
    bWake = false;
    const auto device = [](ULONG nNumber) { return FindDevice(nNumber); };
    switch (nCode)
    {
    case kControlSetState:
    {
        if (nInput != sizeof(StateRequest))
            return STATUS_INFO_LENGTH_MISMATCH;
        const auto& request = *static_cast<const StateRequest*>(pInput);
        SimDevice* pDevice = device(request.nNumber);
        if (pDevice == nullptr)
            return STATUS_NO_SUCH_DEVICE;
        if (request.nWhat == StateRequest::kShift && request.nIndex <= 1 && request.nValue <= 1)
            pDevice->abShift[request.nIndex] = request.nValue == 1;
        else if (request.nWhat == StateRequest::kCtrl && request.nIndex == 0 && request.nValue <= 2)
            pDevice->nCtrlState = request.nValue;
        else
            return STATUS_INVALID_PARAMETER;
        return STATUS_SUCCESS;
    }
    case kControlSetControl:
    {
        if (nInput != sizeof(ControlRequest))
            return STATUS_INFO_LENGTH_MISMATCH;
        const auto& request = *static_cast<const ControlRequest*>(pInput);
        SimDevice* pDevice = device(request.nNumber);
        if (pDevice == nullptr)
            return STATUS_NO_SUCH_DEVICE;
        if (request.nDriverIndex >= pDevice->nControlCount)
            return STATUS_INVALID_PARAMETER;
        pDevice->aTable[request.nDriverIndex] = request.control;
        return STATUS_SUCCESS;
    }
    case kControlSetFaults:
    {
        if (nInput != sizeof(FaultsRequest))
            return STATUS_INFO_LENGTH_MISMATCH;
        const auto& request = *static_cast<const FaultsRequest*>(pInput);
        SimDevice* pDevice = device(request.nNumber);
        if (pDevice == nullptr)
            return STATUS_NO_SUCH_DEVICE;
        if (request.nDriverIndex >= pDevice->nControlCount)
            return STATUS_INVALID_PARAMETER;
        pDevice->aFaults[request.nDriverIndex] = request.faults;
        bWake = true;
        return STATUS_SUCCESS;
    }
    case kControlSetHang:
    {
        if (nInput != sizeof(HangRequest))
            return STATUS_INFO_LENGTH_MISMATCH;
        const auto& request = *static_cast<const HangRequest*>(pInput);
        SimDevice* pDevice = device(request.nNumber);
        if (pDevice == nullptr)
            return STATUS_NO_SUCH_DEVICE;
        pDevice->bHanging = request.bHanging != 0;
        bWake = true;
        return STATUS_SUCCESS;
    }
    case kControlClearFaults:
    {
        if (nInput != sizeof(DeviceRequest))
            return STATUS_INFO_LENGTH_MISMATCH;
        SimDevice* pDevice = device(static_cast<const DeviceRequest*>(pInput)->nNumber);
        if (pDevice == nullptr)
            return STATUS_NO_SUCH_DEVICE;
        for (DriverFaults& faults : pDevice->aFaults)
            faults = DriverFaults{};
        pDevice->bHanging = false;
        bWake = true;
        return STATUS_SUCCESS;
    }
    default:
        return STATUS_INVALID_DEVICE_REQUEST;
    }
}

NTSTATUS ControlRequestOf(PIRP pIrp, PFILE_OBJECT pFile)
{
    const PIO_STACK_LOCATION pStack = IoGetCurrentIrpStackLocation(pIrp);
    const ULONG nCode = pStack->Parameters.DeviceIoControl.IoControlCode;
    const ULONG nInput = pStack->Parameters.DeviceIoControl.InputBufferLength;
    const ULONG nOutput = pStack->Parameters.DeviceIoControl.OutputBufferLength;
    if (!IsBuffered(nCode))
        return Complete(pIrp, STATUS_INVALID_DEVICE_REQUEST);
    switch (nCode)
    {
    case kControlPlug:
        return Plug(pIrp, nInput, nOutput);
    case kControlList:
        return List(pIrp, nOutput);
    case kControlLog:
        return Log(pIrp, nInput, nOutput);
    case kControlTable:
        return Table(pIrp, nInput, nOutput);
    case kControlWaitEvents:
        return WaitForEvents(pIrp, pFile, nOutput);
    case kControlBroadcast:
    {
        const EventRecord* pEvent = InputOf<EventRecord>(pIrp, nInput);
        if (pEvent == nullptr)
            return Complete(pIrp, STATUS_INFO_LENGTH_MISMATCH);
        Broadcast(*pEvent);
        return Complete(pIrp, STATUS_SUCCESS);
    }
    case kControlUnplug:
    case kControlReplug:
    {
        const DeviceRequest* pRequest = InputOf<DeviceRequest>(pIrp, nInput);
        if (pRequest == nullptr)
            return Complete(pIrp, STATUS_INFO_LENGTH_MISMATCH);
        KIRQL irql;
        KeAcquireSpinLock(&g_lock, &irql);
        SimDevice* pDevice = FindDevice(pRequest->nNumber);
        KeReleaseSpinLock(&g_lock, irql);
        if (pDevice == nullptr)
            return Complete(pIrp, STATUS_NO_SUCH_DEVICE);
        return Complete(pIrp, nCode == kControlUnplug ? Unplug(*pDevice) : Replug(*pDevice));
    }
    default:
    {
        EventRecord event;
        bool bBroadcast = false;
        if (nCode == kControlSetState && nInput == sizeof(StateRequest))
        {
            const auto& request = *static_cast<const StateRequest*>(pIrp->AssociatedIrp.SystemBuffer);
            bBroadcast = request.bBroadcast != 0;
            event = {request.wParam, request.lParam};
        }
        bool bWake = false;
        KIRQL irql;
        KeAcquireSpinLock(&g_lock, &irql);
        const NTSTATUS nStatus = ChangeDeviceLocked(nCode, pIrp->AssociatedIrp.SystemBuffer, nInput, bWake);
        KeReleaseSpinLock(&g_lock, irql);
        if (bWake)
            KeSetEvent(&g_wakeWorker, IO_NO_INCREMENT, FALSE);
        if (NT_SUCCESS(nStatus) && bBroadcast)
            Broadcast(event);
        return Complete(pIrp, nStatus);
    }
    }
}

// ---- dispatch ----------------------------------------------------------------------------

// Whether a create asks for the data of the device (the program's build mode) or for requests
// only (its edit mode). Wine's device host passes no security context, hence no access rights;
// the sharing then tells the two apart: the build mode shares reading and writing, the edit
// mode nothing.
bool OpensForData(PIO_STACK_LOCATION pStack)
{
    const PIO_SECURITY_CONTEXT pSecurity = pStack->Parameters.Create.SecurityContext;
    if (pSecurity == nullptr)
        return pStack->Parameters.Create.ShareAccess != 0;
    return (pSecurity->DesiredAccess & (FILE_READ_DATA | FILE_WRITE_DATA | GENERIC_READ | GENERIC_WRITE)) !=
           0;
}

NTSTATUS Dispatch(PDEVICE_OBJECT pObject, PIRP pIrp)
{
    Extension& extension = *ExtensionOf(pObject);
    const PIO_STACK_LOCATION pStack = IoGetCurrentIrpStackLocation(pIrp);
    switch (pStack->MajorFunction)
    {
    case IRP_MJ_CREATE:
    {
        KIRQL irql;
        KeAcquireSpinLock(&g_lock, &irql);
        NTSTATUS nStatus = STATUS_SUCCESS;
        if (extension.kind == ObjectKind::Mapping && extension.pDevice == nullptr)
            nStatus = STATUS_DEVICE_REMOVED;
        else
        {
            ++extension.nOpen;
            if (extension.kind == ObjectKind::Mapping)
            {
                LogRecord record;
                record.nKind = OpensForData(pStack) ? LogRecord::kOpenBuild : LogRecord::kOpenEdit;
                AddLog(*extension.pDevice, record);
            }
        }
        KeReleaseSpinLock(&g_lock, irql);
        return Complete(pIrp, nStatus);
    }
    case IRP_MJ_CLEANUP:
        // The handle is closed: what it still waits for ends now.
        if (extension.kind == ObjectKind::Control)
            DropListener(pStack->FileObject);
        else
            EndWaiting(nullptr, pStack->FileObject, STATUS_CANCELLED);
        return Complete(pIrp, STATUS_SUCCESS);
    case IRP_MJ_CLOSE:
    {
        KIRQL irql;
        KeAcquireSpinLock(&g_lock, &irql);
        if (extension.nOpen > 0)
            --extension.nOpen;
        KeReleaseSpinLock(&g_lock, irql);
        return Complete(pIrp, STATUS_SUCCESS);
    }
    case IRP_MJ_DEVICE_CONTROL:
        return extension.kind == ObjectKind::Control ? ControlRequestOf(pIrp, pStack->FileObject)
                                                     : MappingControl(extension, pIrp);
    default:
        return Complete(pIrp, STATUS_INVALID_DEVICE_REQUEST);
    }
}

void Unload(PDRIVER_OBJECT)
{
    KIRQL irql;
    KeAcquireSpinLock(&g_lock, &irql);
    g_bStopping = true;
    KeReleaseSpinLock(&g_lock, irql);
    KeSetEvent(&g_wakeWorker, IO_NO_INCREMENT, FALSE);
    if (g_pWorker != nullptr)
    {
        KeWaitForSingleObject(g_pWorker, Executive, KernelMode, FALSE, nullptr);
        ObDereferenceObject(g_pWorker);
    }
    EndWaiting(nullptr, nullptr, STATUS_DEVICE_REMOVED);
    for (ULONG i = 0; i < g_nDevices; ++i)
    {
        SimDevice* pDevice = g_apDevices[i];
        if (pDevice->bPlugged)
            Unplug(*pDevice);
    }
    DeleteUnusedRetired(true);
    for (ULONG i = 0; i < g_nDevices; ++i)
    {
        ExFreePoolWithTag(g_apDevices[i]->aLog, kPoolTag);
        ExFreePoolWithTag(g_apDevices[i], kPoolTag);
    }
    g_nDevices = 0;
    UNICODE_STRING link;
    RtlInitUnicodeString(&link, kControlLinkName);
    IoDeleteSymbolicLink(&link);
    if (g_pControl != nullptr)
        IoDeleteDevice(g_pControl);
}

} // namespace

extern "C" NTSTATUS DriverEntry(PDRIVER_OBJECT pDriver, PUNICODE_STRING)
{
    g_pDriver = pDriver;
    KeInitializeSpinLock(&g_lock);
    InitializeListHead(&g_waiting);
    KeInitializeEvent(&g_wakeWorker, SynchronizationEvent, FALSE);
    LARGE_INTEGER frequency;
    KeQueryPerformanceCounter(&frequency);
    g_nTicksPerMs = frequency.QuadPart / 1000 > 0 ? frequency.QuadPart / 1000 : 1;
    for (ULONG i = 0; i <= IRP_MJ_MAXIMUM_FUNCTION; ++i)
        pDriver->MajorFunction[i] = Dispatch;
    pDriver->DriverUnload = Unload;

    UNICODE_STRING name;
    RtlInitUnicodeString(&name, kControlDeviceName);
    NTSTATUS nStatus = IoCreateDevice(pDriver, sizeof(Extension), &name, FILE_DEVICE_UNKNOWN,
                                      FILE_DEVICE_SECURE_OPEN, FALSE, &g_pControl);
    if (!NT_SUCCESS(nStatus))
        return nStatus;
    Extension* pExtension = ExtensionOf(g_pControl);
    pExtension->kind = ObjectKind::Control;
    pExtension->pDevice = nullptr;
    pExtension->nOpen = 0;
    g_pControl->Flags |= DO_BUFFERED_IO;
    UNICODE_STRING link;
    RtlInitUnicodeString(&link, kControlLinkName);
    nStatus = IoCreateSymbolicLink(&link, &name);
    if (NT_SUCCESS(nStatus))
    {
        HANDLE hThread = nullptr;
        nStatus =
            PsCreateSystemThread(&hThread, THREAD_ALL_ACCESS, nullptr, nullptr, nullptr, Worker, nullptr);
        if (NT_SUCCESS(nStatus))
        {
            // No type check: the handle is the thread just created here.
            nStatus = ObReferenceObjectByHandle(hThread, THREAD_ALL_ACCESS, nullptr, KernelMode,
                                                reinterpret_cast<PVOID*>(&g_pWorker), nullptr);
            ZwClose(hThread);
        }
        if (!NT_SUCCESS(nStatus))
            IoDeleteSymbolicLink(&link);
    }
    if (!NT_SUCCESS(nStatus))
    {
        IoDeleteDevice(g_pControl);
        g_pControl = nullptr;
        return nStatus;
    }
    g_pControl->Flags &= ~DO_DEVICE_INITIALIZING;
    return STATUS_SUCCESS;
}
