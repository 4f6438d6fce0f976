// Nixer's window service inside GNOME Shell. A Wayland client cannot see other clients'
// windows, so the shell answers for them, and only this narrowly: the windows whose title holds
// the fixed text, and a close request for one of those. No caller can change what is matched,
// and no other window's title ever leaves the shell.
//
// `Gio` and `global` come from the entry point this is built into.

const NixerBusName = 'org.example.nixer.Windows';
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
        this._nameId = Gio.bus_own_name_on_connection(
            Gio.DBus.session, NixerBusName, Gio.BusNameOwnerFlags.NONE, null, null);
    }

    stop() {
        if (this._nameId)
            Gio.bus_unown_name(this._nameId);
        this._nameId = 0;
        this._exported?.unexport();
        this._exported = null;
    }

    List() {
        return nixerMatchingWindows().map(window => [window.get_id(), window.get_title()]);
    }

    // Asks as the title bar's close button would; the window may still refuse. Only a window
    // that still exists, may be closed and still carries the text is asked.
    Close(id) {
        const window = nixerMatchingWindows().find(candidate => candidate.get_id() === Number(id));
        if (!window || !window.can_close())
            return false;
        window.delete(global.get_current_time());
        return true;
    }
}
