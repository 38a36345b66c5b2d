// The page a notebook output shows in its frame: the picture of the same
// chart in an output of its own just before this one (for the exporters
// that show no image inside an output's HTML) steps aside once the page
// runs, as the output's own picture does. That picture names the output in
// a comment at its start; only the output right before this one counts
// (the same chart shown twice names two outputs alike).
(function(){
if(window.__zqpb__)return;
window.__zqpb__=1;
var own=null;
try{own=window.frameElement;}catch(e){}
var box=own&&own.parentElement&&own.parentElement.className==='zq-nb-live'?own.parentElement.parentElement:null;
var id=box&&box.id,d=box&&box.ownerDocument;
if(!id||!d)return;
// The comment's text, written so that no script ever holds its opening.
var mark='<!'+'--'+id+'--'+'>',imgs=d.getElementsByTagName('img');
for(var i=0;i<imgs.length;i++){
var img=imgs[i],src=img.getAttribute('src')||'',comma=src.indexOf(','),text='';
if(src.lastIndexOf('data:image/svg+xml',0)!==0||comma<0)continue;
var body=src.slice(comma+1);
try{text=/;base64$/.test(src.slice(0,comma))?atob(body.slice(0,4*Math.ceil(mark.length/3)+4)):decodeURIComponent(body.slice(0,3*mark.length).replace(/%[0-9A-Fa-f]?$/,''));}catch(e){continue;}
if(text.lastIndexOf(mark,0)!==0)continue;
// From the picture and from this output up to the element holding both:
// the picture's side holds that picture alone (an output of its own, not a
// cell before this one that shows the same chart).
var a=img,b=box;
while(a.parentElement&&!a.parentElement.contains(box))a=a.parentElement;
while(b.parentElement&&b.parentElement!==a.parentElement)b=b.parentElement;
var alone=a.getElementsByTagName('img').length<=1&&!a.getElementsByTagName('iframe').length;
if(a!==b&&alone&&a.nextElementSibling===b)a.style.display='none';
}
})();
