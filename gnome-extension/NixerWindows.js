// Nixer's window service inside GNOME Shell. A Wayland client cannot see other clients'
// windows, so the shell answers for them, and only this narrowly: the windows whose title holds
// the fixed text, and a close request for one of those. No caller can change what is matched,
// and no other window's title ever leaves the shell.
//
// The service is its object on the shell's own bus connection, under no bus name of its own:
// only code inside the shell can serve there, whereas a name any program could take first.
// Sandboxed applications (Flatpak, snap) are refused: a sandbox may talk to names the shell
// owns, and through them to every object on the shell's connection, this one included.
//
// `Gio`, `GLib` and `global` come from the entry point this is built into.

const NixerObjectPath = '/org/example/nixer/Windows';
const NixerMatchText = 'Microsoft Internet Explorer';
const NixerInterfaceXml = `<node>
  <interface name="org.example.nixer.Windows">
    <method name="List">
      <arg name="windows" type="a(ts)" direction="out"/>
    </method>
    <method name="Close">
      <arg name="id" type="t" direction="in"/>
      <arg name="asked" type="b" direction="out"/>
    </method>
  </interface>
</node>`;

const NixerRefusalError = 'org.freedesktop.DBus.Error.AccessDenied';
const NixerRefusalText = 'Nixer\'s window service does not answer sandboxed applications';

// Whether a caller runs in an application sandbox, judged from its bus credentials (the bus
// learnt them from the kernel when the caller connected). A Flatpak sandbox holds /.flatpak-info
// at its root, and its bus traffic leaves through a proxy inside the same sandbox; a snap runs
// under an AppArmor profile named "snap.*". A caller whose process cannot be told, or whose root
// cannot be looked into, counts as sandboxed. `exists` and `readText` reach the file system.
function nixerIsSandboxed(credentials, exists, readText) {
    const pid = credentials.ProcessID;
    if (!Number.isInteger(pid) || pid <= 0)
        return true;
    const labels = [
        credentials.LinuxSecurityLabel ? new TextDecoder().decode(credentials.LinuxSecurityLabel) : '',
        readText(`/proc/${pid}/attr/apparmor/current`),
        readText(`/proc/${pid}/attr/current`),
    ];
    if (labels.some(label => label.replace(/\0/g, '').trim().startsWith('snap.')))
        return true;
    if (!exists(`/proc/${pid}/root/`))
        return true;
    return exists(`/proc/${pid}/root/.flatpak-info`);
}

function nixerPathExists(path) {
    return GLib.file_test(path, GLib.FileTest.EXISTS);
}

function nixerReadText(path) {
    try {
        const [, bytes] = GLib.file_get_contents(path);
        return new TextDecoder().decode(bytes);
    } catch {
        return '';
    }
}

// Calls `answer` when the caller is outside any sandbox, and answers the caller
// with an error otherwise. The bus is asked without blocking the shell.
function nixerAnswerUnsandboxed(invocation, answer) {
    invocation.get_connection().call('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
        'GetConnectionCredentials', new GLib.Variant('(s)', [invocation.get_sender()]),
        new GLib.VariantType('(a{sv})'), Gio.DBusCallFlags.NONE, -1, null, (connection, result) => {
            let sandboxed = true;
            try {
                const [credentials] = connection.call_finish(result).recursiveUnpack();
                sandboxed = nixerIsSandboxed(credentials, nixerPathExists, nixerReadText);
            } catch (error) {
                logError(error, 'Nixer: the caller\'s credentials');
            }
            if (sandboxed)
                invocation.return_dbus_error(NixerRefusalError, NixerRefusalText);
            else
                answer();
        });
}

// Topmost first, as the window manager stacks them.
function nixerMatchingWindows() {
    const matching = global.get_window_actors()
        .map(actor => actor.get_meta_window())
        .filter(window => window && (window.get_title() ?? '').includes(NixerMatchText));
    return global.display.sort_windows_by_stacking(matching).reverse();
}

class NixerWindowService {
    start() {
        this._exported = Gio.DBusExportedObject.wrapJSObject(NixerInterfaceXml, this);
        this._exported.export(Gio.DBus.session, NixerObjectPath);
    }

    stop() {
        this._exported?.unexport();
        this._exported = null;
    }

    ListAsync(params, invocation) {
        nixerAnswerUnsandboxed(invocation, () => invocation.return_value(new GLib.Variant('(a(ts))',
            [nixerMatchingWindows().map(window => [window.get_id(), window.get_title()])])));
    }

    // Asks as the title bar's close button would; the window may still refuse. Only a window
    // that still exists, may be closed and still carries the text is asked; and only once the
    // caller is known to be outside any sandbox.
    CloseAsync([id], invocation) {
        nixerAnswerUnsandboxed(invocation, () => {
            const window = nixerMatchingWindows().find(candidate => candidate.get_id() === Number(id));
            const asked = Boolean(window && window.can_close());
            if (asked)
                window.delete(global.get_current_time());
            invocation.return_value(new GLib.Variant('(b)', [asked]));
        });
    }
}
