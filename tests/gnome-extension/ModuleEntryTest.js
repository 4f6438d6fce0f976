// The entry point for GNOME Shell 45 and later, run outside the shell (only an older shell runs
// here): it must load as an ES module and answer both calls over a stand-in window list, to this
// process but not to one in a Flatpak-style sandbox. The sandbox rule's cases the system here
// cannot make (snap confinement) run against the logic file itself.
// Usage, on a session bus of its own: gjs -m ModuleEntryTest.js GENERATED_EXTENSION_JS LOGIC_JS
import GLib from 'gi://GLib';
import Gio from 'gi://Gio';
import System from 'system';

const ShellImport = 'resource:///org/gnome/shell/extensions/extension.js';
// The extension serves its object on this process's own connection, under no name of its own.
const Bus = ['/org/example/nixer/Windows', 'org.example.nixer.Windows'];
const Refusal = 'org.freedesktop.DBus.Error.AccessDenied';
let failures = 0;
// Set when bubblewrap cannot make any sandbox on this system (a chroot whose root is no mount
// point); the sandboxed caller's case is then reported as skipped, not passed.
let sandboxUnavailable = null;

function check(condition, what) {
    if (!condition) {
        printerr(`FAIL: ${what}`);
        failures++;
    }
}

class StandInWindow {
    constructor(id, title, stackPosition, closable = true) {
        Object.assign(this, {id, title, stackPosition, closable, deletes: 0});
    }

    get_id() {
        return this.id;
    }

    get_title() {
        return this.title;
    }

    can_close() {
        return this.closable;
    }

    delete() {
        this.deletes++;
    }
}

// The shell's actors come in an order of their own; the stack decides what is on top.
const windows = [
    new StandInWindow(11, 'Plain window', 0),
    new StandInWindow(12, 'Page - Microsoft Internet Explorer', 4),
    new StandInWindow(13, 'microsoft internet explorer', 1),
    new StandInWindow(14, null, 2),
    new StandInWindow(15, 'Top - Microsoft Internet Explorer', 5),
    new StandInWindow(16, 'Locked - Microsoft Internet Explorer', 3, false),
];
globalThis.global = {
    get_window_actors: () => windows.map(window => ({get_meta_window: () => window})),
    get_current_time: () => 0,
    display: {
        // Bottom first, as the window manager sorts.
        sort_windows_by_stacking: list => [...list].sort((a, b) => a.stackPosition - b.stackPosition),
    },
};

// The shell's own module exists only inside the shell; a stand-in takes its place.
const [entryPath, logicPath] = ARGV;
const [, bytes] = GLib.file_get_contents(entryPath);
const source = new TextDecoder().decode(bytes);
const dir = GLib.dir_make_tmp('nixer-module-XXXXXX');
GLib.file_set_contents(`${dir}/shell-extension.js`,
    'export class Extension { constructor(metadata) { this.metadata = metadata; } }\n');
GLib.file_set_contents(`${dir}/extension.js`, source.replace(ShellImport, './shell-extension.js'));

function call(method, args, type) {
    return new Promise((resolve, reject) => {
        Gio.DBus.session.call(Gio.DBus.session.get_unique_name(), ...Bus, method, args, new GLib.VariantType(type), Gio.DBusCallFlags.NONE, 5000,
            null, (connection, result) => {
                try {
                    resolve(connection.call_finish(result).deepUnpack()[0]);
                } catch (error) {
                    reject(error);
                }
            });
    });
}

// The rule on credentials and files as the bus and /proc could give them.
function checkSandboxRule() {
    const source = new TextDecoder().decode(GLib.file_get_contents(logicPath)[1]);
    const isSandboxed = new Function('Gio', 'GLib', 'global', `${source}\nreturn nixerIsSandboxed;`)(Gio, GLib, null);
    const bytes = text => new TextEncoder().encode(text);
    const plainRoot = path => path === '/proc/42/root/';
    const rows = [
        ['no process id', {}, plainRoot, {}, true],
        ['process id 0', {ProcessID: 0}, plainRoot, {}, true],
        ['plain process', {ProcessID: 42}, plainRoot, {}, false],
        ['unconfined label', {ProcessID: 42, LinuxSecurityLabel: bytes('unconfined\0')}, plainRoot, {}, false],
        ['other AppArmor profile', {ProcessID: 42, LinuxSecurityLabel: bytes('/usr/bin/tool (enforce)\0')},
            plainRoot, {}, false],
        ['snap label from the bus', {ProcessID: 42, LinuxSecurityLabel: bytes('snap.tool.tool (enforce)\0')},
            plainRoot, {}, true],
        ['snap label from /proc', {ProcessID: 42}, plainRoot,
            {'/proc/42/attr/current': 'snap.tool.tool (enforce)\n'}, true],
        ['snap label from the stacked AppArmor file', {ProcessID: 42}, plainRoot,
            {'/proc/42/attr/apparmor/current': 'snap.tool.hook.configure (complain)\n'}, true],
        ['Flatpak sandbox', {ProcessID: 42}, path => plainRoot(path) || path === '/proc/42/root/.flatpak-info',
            {}, true],
        ['root out of sight', {ProcessID: 42}, () => false, {}, true],
    ];
    for (const [name, credentials, exists, texts, expected] of rows)
        check(isSandboxed(credentials, exists, path => texts[path] ?? '') === expected, `sandbox rule: ${name}`);
}

// Why bubblewrap cannot run a sandbox here, or null when it can.
function bubblewrapFailure() {
    const [, , err, status] = GLib.spawn_sync(null, ['bwrap', '--ro-bind', '/', '/', '--', 'true'], null,
        GLib.SpawnFlags.SEARCH_PATH, null);
    return status === 0 ? null : new TextDecoder().decode(err).trim();
}

// gdbus calls List from a process of its own; `sandboxed` puts it in a Flatpak-style sandbox
// made as Flatpak makes one: bubblewrap, with /.flatpak-info at the sandbox's root.
function listFromAnotherProcess(sandboxed) {
    const gdbus = ['gdbus', 'call', '--session', '--dest', Gio.DBus.session.get_unique_name(),
        '--object-path', Bus[0], '--method', `${Bus[1]}.List`];
    const info = `${dir}/flatpak-info`;
    GLib.file_set_contents(info, '[Application]\nname=org.example.Sandboxed\n');
    const argv = sandboxed ? ['bwrap', '--ro-bind', '/usr', '/usr', '--symlink', 'usr/lib', '/lib',
        '--symlink', 'usr/lib64', '/lib64', '--symlink', 'usr/bin', '/bin', '--ro-bind', '/etc', '/etc',
        '--bind', '/tmp', '/tmp', '--proc', '/proc', '--dev', '/dev', '--ro-bind', info, '/.flatpak-info',
        '--', ...gdbus] : gdbus;
    const process = Gio.Subprocess.new(argv, Gio.SubprocessFlags.STDOUT_PIPE | Gio.SubprocessFlags.STDERR_PIPE);
    return new Promise((resolve, reject) => {
        process.communicate_utf8_async(null, null, (proc, result) => {
            try {
                const [, out, err] = proc.communicate_utf8_finish(result);
                resolve({ok: proc.get_successful(), out, err});
            } catch (error) {
                reject(error);
            }
        });
    });
}

async function run() {
    checkSandboxRule();
    const module = await import(`file://${dir}/extension.js`);
    const NixerExtension = module.default;
    check(typeof NixerExtension === 'function', 'the default export is the extension class');
    const extension = new NixerExtension({uuid: 'nixer@nixer.example.org'});
    extension.enable();
    try {
        const listed = await call('List', null, '(a(ts))');
        check(JSON.stringify(listed) === JSON.stringify([
            [15, 'Top - Microsoft Internet Explorer'],
            [12, 'Page - Microsoft Internet Explorer'],
            [16, 'Locked - Microsoft Internet Explorer'],
        ]), `List answered ${JSON.stringify(listed)}`);
        const asked = {};
        for (const id of [11, 12, 13, 14, 16, 99])
            asked[id] = await call('Close', new GLib.Variant('(t)', [id]), '(b)');
        check(JSON.stringify(asked) === JSON.stringify({11: false, 12: true, 13: false, 14: false, 16: false, 99: false}),
            `Close answered ${JSON.stringify(asked)}`);
        check(windows.map(window => window.deletes).join() === '0,1,0,0,0,0', 'only the matching window was asked');

        const plain = await listFromAnotherProcess(false);
        check(plain.ok && plain.out.includes('Top - Microsoft Internet Explorer'),
            `another process outside a sandbox was not answered: ${plain.err}`);
        sandboxUnavailable = bubblewrapFailure();
        if (sandboxUnavailable === null) {
            const sandboxed = await listFromAnotherProcess(true);
            check(!sandboxed.ok && sandboxed.err.includes(Refusal) && !sandboxed.out.includes('Microsoft'),
                `a sandboxed process was not refused: ${sandboxed.out} ${sandboxed.err}`);
        }
    } finally {
        extension.disable();
    }
}

// The calls go through the bus to this very process, so the main loop must run while they wait.
const loop = new GLib.MainLoop(null, false);
run().catch(error => check(false, `${error}\n${error.stack}`)).finally(() => {
    for (const name of ['shell-extension.js', 'extension.js', 'flatpak-info'])
        GLib.unlink(`${dir}/${name}`);
    GLib.rmdir(dir);
    loop.quit();
});
loop.run();
if (!failures && sandboxUnavailable !== null)
    printerr(`SKIPPED: a sandboxed caller's refusal; bubblewrap cannot make a sandbox here: ${sandboxUnavailable}`);
System.exit(failures ? 1 : sandboxUnavailable !== null ? 77 : 0);
